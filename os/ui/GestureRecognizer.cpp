/*
 * Turns touch callbacks into a state that starts as Possible and, for a tap, ends as Ended or
 * Failed. The tap subclass remembers where the finger went down, fails on too much movement and
 * calls recognize on a good lift; that consults the delegate and runs the actions. A finished
 * recogniser ignores further moves and lifts until reset makes it Possible again.
 */
#include "os/ui/GestureRecognizer.h"

#include <cmath>

#include "os/ui/Touch.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace os::ui {

namespace {
constexpr double kTapSlop = 10;  // points a tapping finger may wander
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Object* target, Action action) {
  // The flag tells a target that has died, whose action is skipped, from a null one, whose action
  // runs regardless.
  targets_.push_back(Target{Weak<Object>(target), target != nullptr, std::move(action)});
}

void GestureRecognizer::setEnabled(bool on) {
  enabled_ = on;
  if (!on) state_ = GestureState::Possible;
}

Point GestureRecognizer::locationInView(const View* view) const {
  if (!view || !view_) return location_;
  Window* window = view_->window();
  return view->convertPointFrom(location_, window);
}

bool GestureRecognizer::shouldReceive(const Touch& touch) {
  if (!enabled_ || !view_) return false;
  if (GestureRecognizerDelegate* d = delegate_.get()) return d->gestureRecognizerShouldReceiveTouch(*this, touch);
  return true;
}

void GestureRecognizer::touchesBegan(const Touches&) {}
void GestureRecognizer::touchesMoved(const Touches&) {}
void GestureRecognizer::touchesEnded(const Touches&) {}
void GestureRecognizer::touchesCancelled(const Touches&) { state_ = GestureState::Cancelled; }

void GestureRecognizer::reset() { state_ = GestureState::Possible; }

void GestureRecognizer::recognize() {
  if (GestureRecognizerDelegate* d = delegate_.get(); d && !d->gestureRecognizerShouldBegin(*this)) {
    state_ = GestureState::Failed;
    return;
  }
  // Set before the actions run, so they already see recognized() as true.
  state_ = GestureState::Ended;
  // An action may drop the last reference to this recogniser or add more actions, hence the extra
  // reference and the copied lists.
  Ref<GestureRecognizer> keep(this);
  for (const Action& action : std::vector<Action>(actions_)) action(*this);
  for (const Target& t : std::vector<Target>(targets_)) {
    if (t.hasTarget) {
      Ref<Object> alive = t.target.lock();
      if (!alive) continue;
      t.action(*this);
    } else {
      t.action(*this);
    }
  }
}

void TapGestureRecognizer::touchesBegan(const Touches& touches) {
  if (state() != GestureState::Possible || touches.empty()) {
    fail();
    return;
  }
  start_ = touches.front()->locationInWindow();
  location_ = start_;
}

void TapGestureRecognizer::touchesMoved(const Touches& touches) {
  if (state() != GestureState::Possible) return;
  for (const Ref<Touch>& t : touches) {
    Point p = t->locationInWindow();
    // Failure sticks, so wandering off and coming back is no tap. A move of (6, 8) is exactly 10
    // points and still passes.
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kTapSlop) fail();
  }
}

void TapGestureRecognizer::touchesEnded(const Touches& touches) {
  if (state() != GestureState::Possible || touches.empty()) return;
  const Touch& t = *touches.front();
  Point p = t.locationInWindow();
  if (std::hypot(p.x - start_.x, p.y - start_.y) > kTapSlop) {
    fail();
    return;
  }
  // The state stays Possible, so with two taps required the first lift (count 1) leaves the second
  // free to complete the gesture.
  if (t.tapCount() < numberOfTapsRequired()) return;
  location_ = p;
  recognize();
}

}  // namespace os::ui
