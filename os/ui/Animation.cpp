/*
 * Records property changes made inside an animation and works out, for any moment, the value to
 * draw between the old and the new one. A view's setter calls willChange first, which stores the
 * shown value in the innermost open transaction; commit then reads the end value from the view and
 * turns each change into a Running entry. Drawing asks presented, which mixes the two ends by the
 * clock, and gets nothing once the time is up, so the model value shows. Nothing is written back
 * to the views, and a timer on the main run loop calls the completions.
 */
#include "os/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "os/foundation/Clock.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/AnimationState.h"
#include "os/ui/TreeState.h"
#include "os/ui/View.h"

namespace os::ui {

namespace {

// An animation still being recorded. The defaults hold for the begin/commit form until its setters
// change them; animate overwrites the duration and the options.
struct Transaction {
  double duration = 0.2;
  AnimationOptions options;
  std::string name;
  std::function<void(bool)> completion;
  std::function<void(const std::string&, bool)> didStop;
  struct Change {
    Weak<View> view;
    // The bare address serves for comparison and is not followed; the weak reference beside it
    // tells whether the view still lives.
    const View* key;
    AnimatedProperty property;
    PropertyValue from;
  };
  std::vector<Change> changes;
};

struct Running {
  Weak<View> view;
  const View* key;
  AnimatedProperty property;
  PropertyValue from, to;
  double start, duration;
  AnimationCurve curve;
};

// A stack, so that an animation opened inside another records its own changes and is committed
// first; the setters and willChange work on the last entry.
std::vector<std::unique_ptr<Transaction>>& open() {
  static std::vector<std::unique_ptr<Transaction>> stack;
  return stack;
}

// Never destroyed: views that outlive static destruction (a screen still shown at exit) still
// forget their animations here when they go.
std::vector<Running>& runningList() {
  static auto* list = new std::vector<Running>();
  return *list;
}

PropertyValue modelValue(const View* v) {
  return PropertyValue{v->center(), v->bounds(), v->transform(), v->alpha(), v->backgroundColor()};
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

PropertyValue mix(const PropertyValue& a, const PropertyValue& b, AnimatedProperty p, double t) {
  // Starts as a copy of the end value, so just the member that `p` names is mixed and the rest of
  // the result should not be read as animated.
  PropertyValue out = b;
  switch (p) {
    case AnimatedProperty::Center:
      out.center = Point{lerp(a.center.x, b.center.x, t), lerp(a.center.y, b.center.y, t)};
      break;
    case AnimatedProperty::Bounds:
      out.bounds = Rect(lerp(a.bounds.origin.x, b.bounds.origin.x, t), lerp(a.bounds.origin.y, b.bounds.origin.y, t),
                        lerp(a.bounds.size.width, b.bounds.size.width, t),
                        lerp(a.bounds.size.height, b.bounds.size.height, t));
      break;
    case AnimatedProperty::Transform: {
      const Transform& x = a.transform;
      const Transform& y = b.transform;
      out.transform = Transform{lerp(x.a, y.a, t), lerp(x.b, y.b, t), lerp(x.c, y.c, t),
                                lerp(x.d, y.d, t), lerp(x.tx, y.tx, t), lerp(x.ty, y.ty, t)};
      break;
    }
    case AnimatedProperty::Alpha:
      out.alpha = lerp(a.alpha, b.alpha, t);
      break;
    case AnimatedProperty::Background: {
      // A missing background counts as the clear colour, so a fade from or to none has two ends to
      // mix.
      Color x = a.background.value_or(Color::clear()), y = b.background.value_or(Color::clear());
      out.background = Color{lerp(x.r, y.r, t), lerp(x.g, y.g, t), lerp(x.b, y.b, t), lerp(x.a, y.a, t)};
      break;
    }
  }
  return out;
}

// Drops finished animations (they show their model value from now on).
void prune() {
  double now = mediaTime();
  auto& list = runningList();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Running& r) { return now >= r.start + r.duration || r.view.expired(); }),
             list.end());
}

void commit(std::unique_ptr<Transaction> t) {
  double start = mediaTime() + t->options.delay;
  auto& list = runningList();
  for (const Transaction::Change& c : t->changes) {
    Ref<View> view = c.view.lock();
    if (!view) continue;
    // Read after the block has run, so it holds the final value however often the property was
    // set.
    PropertyValue to = modelValue(view.get());
    // One animation per property of a view: the new one starts from what was shown.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Running& r) { return r.key == c.key && r.property == c.property; }),
               list.end());
    // With neither duration nor delay the model value shows at once, the older entry being gone
    // already. A delay alone still needs an entry: it holds the old value until the start time.
    if (t->duration <= 0 && t->options.delay <= 0) continue;
    list.push_back(Running{c.view, c.key, c.property, c.from, to, start, std::max(t->duration, 0.0), t->options.curve});
  }
  markTreeChanged();
  double end = t->options.delay + std::max(t->duration, 0.0);
  // The callbacks are moved into the closure because the transaction is destroyed when commit
  // returns.
  auto done = [completion = std::move(t->completion), didStop = std::move(t->didStop), name = t->name] {
    // Finished entries go before the callbacks run, so a callback that starts a new animation
    // finds the end values shown.
    prune();
    markTreeChanged();
    if (completion) completion(true);
    if (didStop) didStop(name, true);
  };
  RunLoop::main().after(end, std::move(done));
}

Transaction* current() { return open().empty() ? nullptr : open().back().get(); }

}  // namespace

double mediaTime() { return os::clock().now(); }

double curveValue(AnimationCurve curve, double x) {
  // Times outside the range give the curve's ends, 0 and 1.
  x = std::clamp(x, 0.0, 1.0);
  double x1, x2;  // control points (x1, 0) and (x2, 1) of the cubic timing curve
  switch (curve) {
    case AnimationCurve::Linear: return x;
    case AnimationCurve::EaseIn: x1 = 0.42, x2 = 1.0; break;
    case AnimationCurve::EaseOut: x1 = 0.0, x2 = 0.58; break;
    case AnimationCurve::EaseInOut: default: x1 = 0.42, x2 = 0.58; break;
  }
  const double y1 = 0.0, y2 = 1.0;
  auto bez = [](double p1, double p2, double s) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  // The curve's parameter for x, by bisection (x grows with it).
  double lo = 0, hi = 1, s = x;
  // Forty halvings narrow the parameter to 2^-40. For EaseInOut at x = 0.5 the search ends at
  // about s = 0.5, and the curve's height there is 0.375 + 0.125 = 0.5.
  for (int i = 0; i < 40; ++i) {
    s = (lo + hi) / 2;
    if (bez(x1, x2, s) < x) lo = s;
    else hi = s;
  }
  return bez(y1, y2, s);
}

void animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion,
             AnimationOptions options) {
  auto t = std::make_unique<Transaction>();
  t->duration = duration;
  t->options = options;
  t->completion = std::move(completion);
  open().push_back(std::move(t));
  // Changes made here land in the transaction just pushed. A begin inside the block needs its
  // commit there too, or the pop below would take the wrong entry.
  if (animations) animations();
  std::unique_ptr<Transaction> done = std::move(open().back());
  open().pop_back();
  commit(std::move(done));
}

void beginAnimations(const std::string& name) {
  auto t = std::make_unique<Transaction>();
  t->name = name;
  open().push_back(std::move(t));
}

void setAnimationDuration(double seconds) {
  // Acts on the innermost open animation and does nothing when none is open, as do the other
  // setters.
  if (Transaction* t = current()) t->duration = seconds;
}
void setAnimationDelay(double seconds) {
  if (Transaction* t = current()) t->options.delay = seconds;
}
void setAnimationCurve(AnimationCurve curve) {
  if (Transaction* t = current()) t->options.curve = curve;
}
void setAnimationDidStop(std::function<void(const std::string&, bool)> didStop) {
  if (Transaction* t = current()) t->didStop = std::move(didStop);
}

void commitAnimations() {
  // A commit without a begin is ignored.
  if (open().empty()) return;
  std::unique_ptr<Transaction> t = std::move(open().back());
  open().pop_back();
  commit(std::move(t));
}

bool isAnimating() { return current() != nullptr; }

namespace animation {

// Must run before the setter stores its new value, as the start value is read from the view here.
void willChange(View* view, AnimatedProperty property) {
  Transaction* t = current();
  if (!t) return;
  for (const Transaction::Change& c : t->changes)
    if (c.key == view && c.property == property) return;  // the first value before the block counts
  // What is shown now: an animation in flight is taken from where it is.
  PropertyValue from = modelValue(view);
  if (auto shown = presented(view, property)) from = *shown;
  t->changes.push_back(Transaction::Change{Weak<View>(view), view, property, from});
}

// For alpha going from 1 to 0 linearly, starting at 10 for 2 seconds: before 10 it gives 1, at 11
// it gives 0.5, and from 12 on nothing.
std::optional<PropertyValue> presented(const View* view, AnimatedProperty property) {
  double now = mediaTime();
  for (const Running& r : runningList()) {
    if (r.key != view || r.property != property) continue;
    if (now >= r.start + r.duration) return std::nullopt;
    // During the delay the old value stays on screen although the model already has the new one.
    if (now < r.start) return r.from;
    double f = r.duration > 0 ? (now - r.start) / r.duration : 1;
    return mix(r.from, r.to, property, curveValue(r.curve, f));
  }
  return std::nullopt;
}

bool running() {
  // Without this, entries past their end would still count as movement.
  prune();
  return !runningList().empty();
}

// Entries are matched by address, so a view must be forgotten as it goes, or a new one at the same
// address would take over its animations.
void forget(const View* view) {
  auto& list = runningList();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Running& r) { return r.key == view; }), list.end());
}

}  // namespace animation
}  // namespace os::ui
