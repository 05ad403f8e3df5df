/*
 * Keeps the view tree and its geometry, and carries layout, hit testing and coordinate conversion
 * through it. A view stores a centre, bounds and a transform; its frame is derived from them. A
 * superview owns its subviews through references, while the links back up are raw pointers that
 * are cleared when either side goes. Changes to what is shown mark the tree for drawing, and a
 * changed bounds size resizes the subviews and requests a layout pass. Moves between parents go
 * through attach and removeFromSuperview, which call the will and did hooks around the actual
 * change.
 */
#include "os/ui/View.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "os/ui/AnimationState.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Layer.h"
#include "os/ui/TreeState.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os::ui {

// The fields are set directly rather than through setFrame, so nothing is animated or resized for
// a view still being made.
View::View(const Rect& frame) : layer_(Layer::make()) {
  layer_->view_ = this;
  center_ = Point{frame.midX(), frame.midY()};
  bounds_ = Rect(0, 0, frame.size.width, frame.size.height);
}

// Subviews, recognizers and the layer may be held elsewhere and outlive the view, so their raw
// pointers to it are cleared. The animation state and the list of changed views are told to drop
// it too.
View::~View() {
  for (const Ref<View>& sub : subviews_) sub->superview_ = nullptr;
  for (const Ref<GestureRecognizer>& g : recognizers_) g->view_ = nullptr;
  layer_->view_ = nullptr;
  animation::forget(this);
  forgetChangedView(this);
  markTreeChanged();
}

// ---- geometry ----

Rect View::frame() const {
  // The box is taken around the origin and turned or scaled there without the translation, which
  // is added at the end with the centre. For a turned view the result is the box around it.
  Rect local(-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height);
  Transform t = transform_;
  t.tx = t.ty = 0;
  Rect r = t.isIdentity() ? local : t.apply(local);
  return r.offsetBy(center_.x + transform_.tx, center_.y + transform_.ty);
}

void View::setFrame(const Rect& frame) {
  Size size = frame.size;
  if (!transform_.isIdentity()) {
    // The bounds whose turned and scaled box has this size (right angles and scales only).
    double a = std::fabs(transform_.a), b = std::fabs(transform_.b), c = std::fabs(transform_.c),
           d = std::fabs(transform_.d);
    // The box is W = a*w + c*h wide and H = b*w + d*h high, solved here for w and h. A quarter
    // turn has a = d = 0 and b = c = 1, so det is -1 and a frame of 100 by 50 gives bounds of 50
    // by 100. With det 0 there is no solution and the frame's size is used as it is.
    double det = a * d - b * c;
    if (det != 0) {
      size = Size{(d * frame.size.width - c * frame.size.height) / det,
                  (a * frame.size.height - b * frame.size.width) / det};
    }
  }
  // The animatable setters call willChange before they store, while the old value can still be
  // read.
  animation::willChange(this, AnimatedProperty::Center);
  animation::willChange(this, AnimatedProperty::Bounds);
  // The translation is taken off because frame() adds it back.
  center_ = Point{frame.midX() - transform_.tx, frame.midY() - transform_.ty};
  Size old = bounds_.size;
  bounds_.size = size;
  markTreeChanged();
  if (!(old == size)) boundsSizeChanged(old);
}

// The centre stays, so a new size grows or shrinks the view around its middle. A new origin alone
// shifts the content and asks for no layout.
void View::setBounds(const Rect& bounds) {
  animation::willChange(this, AnimatedProperty::Bounds);
  Size old = bounds_.size;
  bounds_ = bounds;
  markTreeChanged();
  if (!(old == bounds.size)) boundsSizeChanged(old);
}

void View::setCenter(Point center) {
  animation::willChange(this, AnimatedProperty::Center);
  center_ = center;
  markTreeChanged();
}

void View::setTransform(const Transform& transform) {
  animation::willChange(this, AnimatedProperty::Transform);
  transform_ = transform;
  markTreeChanged();
}

void View::boundsSizeChanged(Size oldSize) {
  // Autoresizing comes first, so a later layoutSubviews starts from the resized frames and has the
  // last word.
  if (autoresizesSubviews_) resizeSubviews(oldSize);
  setNeedsLayout();
}

void View::resizeSubviews(Size oldSize) {
  for (const Ref<View>& sub : subviews_) sub->autoresize(oldSize, bounds_.size);
}

namespace {

// One axis of an autoresize: the change of the superview's side shared among the flexible parts
// (leading margin, size, trailing margin) in proportion to their current lengths, or equally
// when they are all zero.
void shareAxis(double& origin, double& length, double oldSide, double newSide, bool flexLead, bool flexSize,
               bool flexTrail) {
  // With a side going from 100 to 130, a leading margin of 10, a length of 60 and a trailing
  // margin of 30, flexible length and trailing margin share 30 over a total of 90. The length
  // gains 20 and becomes 80, and the trailing margin becomes 40.
  double delta = newSide - oldSide;
  if (delta == 0) return;
  double lead = origin, size = length, trail = oldSide - origin - length;
  int count = int(flexLead) + int(flexSize) + int(flexTrail);
  if (count == 0) return;
  double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
  auto share = [&](bool flexible, double part) {
    if (!flexible) return 0.0;
    return total != 0 ? delta * part / total : delta / count;
  };
  // The trailing margin is not stored: it is whatever the new origin and length leave.
  origin += share(flexLead, lead);
  length += share(flexSize, size);
}

}  // namespace

void View::autoresize(Size oldSuper, Size newSuper) {
  int m = autoresizingMask_;
  if (m == kAutoresizingNone) return;
  Rect f = frame();
  shareAxis(f.origin.x, f.size.width, oldSuper.width, newSuper.width, m & kFlexibleLeftMargin, m & kFlexibleWidth,
            m & kFlexibleRightMargin);
  shareAxis(f.origin.y, f.size.height, oldSuper.height, newSuper.height, m & kFlexibleTopMargin,
            m & kFlexibleHeight, m & kFlexibleBottomMargin);
  // A changed size makes setFrame resize this view's own subviews in turn, so the change travels
  // down the tree.
  setFrame(f);
}

namespace {

// A point of `v` in its superview's coordinates.
Point toSuper(const View* v, Point p) {
  // The transform works around the middle of the bounds, so the point is first measured from
  // there. With bounds at (0, 100) of 320 by 400, no transform and a centre of (160, 200), the
  // point (10, 150) becomes (-150, -150) and then (10, 50).
  const Rect& b = v->bounds();
  Point local{p.x - b.origin.x - b.size.width / 2, p.y - b.origin.y - b.size.height / 2};
  Point t = v->transform().apply(local);
  return Point{v->center().x + t.x, v->center().y + t.y};
}

// Undoes toSuper step by step in the opposite order; the two must change together.
Point fromSuper(const View* v, Point p) {
  Point local{p.x - v->center().x, p.y - v->center().y};
  Point t = v->transform().inverted().apply(local);
  const Rect& b = v->bounds();
  return Point{t.x + b.origin.x + b.size.width / 2, t.y + b.origin.y + b.size.height / 2};
}

// The point in the coordinates of the root of `v`'s tree (a window's own for views in one).
Point toRoot(const View* v, Point p) {
  // Stops at the view without a superview, so the root's own centre and transform are not applied.
  for (; v && v->superview(); v = v->superview()) p = toSuper(v, p);
  return p;
}

// The chain is gathered from the view upwards, but the conversion has to run from the root
// downwards, hence the reverse walk.
Point fromRoot(const View* v, Point p) {
  std::vector<const View*> chain;
  for (; v && v->superview(); v = v->superview()) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromSuper(*it, p);
  return p;
}

}  // namespace

// The presentation getters give the value an animation shows now, or the stored one when none is
// presented.
Point View::presentationCenter() const {
  auto p = animation::presented(this, AnimatedProperty::Center);
  return p ? p->center : center_;
}

Rect View::presentationBounds() const {
  auto p = animation::presented(this, AnimatedProperty::Bounds);
  return p ? p->bounds : bounds_;
}

Transform View::presentationTransform() const {
  auto p = animation::presented(this, AnimatedProperty::Transform);
  Transform t = p ? p->transform : transform_;
  // The layer's rotation is kept apart from the transform and is added on top, whether or not the
  // transform is animated.
  double angle = layer_->presentationRotation();
  return angle != 0 ? t.rotated(angle) : t;
}

double View::presentationAlpha() const {
  auto p = animation::presented(this, AnimatedProperty::Alpha);
  return p ? p->alpha : alpha_;
}

std::optional<Color> View::presentationBackgroundColor() const {
  auto p = animation::presented(this, AnimatedProperty::Background);
  return p ? p->background : background_;
}

// Goes by way of the root, so both views must be in the same tree for the result to mean anything.
// A null view stands for the root's coordinates.
Point View::convertPointTo(Point p, const View* to) const {
  Point root = toRoot(this, p);
  return to ? fromRoot(to, root) : root;
}

Point View::convertPointFrom(Point p, const View* from) const {
  Point root = from ? toRoot(from, p) : p;
  return fromRoot(this, root);
}

Rect View::convertRectTo(const Rect& r, const View* to) const {
  // Two opposite corners are converted and put in order again, since a turn can swap them. A half
  // turn of a 100 by 100 view takes (10, 20) and (40, 60) to (90, 80) and (60, 40), which gives
  // the rectangle at (60, 40) of 30 by 40.
  Point a = convertPointTo(r.origin, to), b = convertPointTo(Point{r.maxX(), r.maxY()}, to);
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
  Point a = convertPointFrom(r.origin, from), b = convertPointFrom(Point{r.maxX(), r.maxY()}, from);
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// ---- appearance ----

void View::setAlpha(double alpha) {
  animation::willChange(this, AnimatedProperty::Alpha);
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  markTreeChanged();
}

void View::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  markTreeChanged();
}

void View::setBackgroundColor(std::optional<Color> color) {
  animation::willChange(this, AnimatedProperty::Background);
  background_ = color;
  markTreeChanged();
}

void View::setClipsToBounds(bool clips) {
  clips_ = clips;
  layer_->masksToBounds_ = clips;
  markTreeChanged();
}

// Unlike the setters above, this marks only the view's own drawing as changed, not the whole tree.
void View::setNeedsDisplay() { markViewContentChanged(this); }

// Depth first, starting with the view itself, so with duplicate tags the earliest in that order
// wins.
View* View::viewWithTag(int tag) {
  if (tag_ == tag) return this;
  for (const Ref<View>& sub : subviews_) {
    if (View* found = sub->viewWithTag(tag)) return found;
  }
  return nullptr;
}

// ---- hierarchy ----

Window* View::window() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  // The root may be an ordinary view, when the tree is not in a window; the answer is then null.
  return v->isKind(ViewKind::Window) ? const_cast<Window*>(static_cast<const Window*>(v)) : nullptr;
}

// Runs down the subtree, a view before its subviews. A move within one window tells nobody.
void View::notifyWindowChange(Window* from, Window* to, bool after) {
  if (from == to) return;
  if (after) {
    didMoveToWindow();
  } else {
    willMoveToWindow(to);
  }
  for (const Ref<View>& sub : subviews_) sub->notifyWindowChange(from, to, after);
}

void View::attach(const Ref<View>& view, std::size_t index) {
  // Putting a view into itself or one of its descendants would close a loop in the tree, so it is
  // refused.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  // The argument may refer to an entry of the very list that is erased from below; this copy keeps
  // the view alive.
  Ref<View> keep = view;
  if (view->superview_ == this) {
    // Moving within the same superview: only the order changes.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    std::size_t from = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // The index was meant for the list before the removal. Moving A to 2 in A, B, C leaves B, C
    // and an index of 1, giving B, A, C: still in front of what stood at 2.
    if (index > from) --index;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    markTreeChanged();
    return;
  }
  // Both windows are read before anything moves, because the hooks after the move still need the
  // old one.
  Window* oldWindow = view->window();
  Window* newWindow = window();
  view->willMoveToSuperview(this);
  view->notifyWindowChange(oldWindow, newWindow, false);
  view->detachFromSuperview();
  // Clamped after the hooks and the detaching, which may have changed the list; an index past the
  // end means the front.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  view->superview_ = this;
  // A view laid out in no tree yet (made at its final size, so no resize asked for it) lays
  // itself out in the first pass of the tree it joins.
  view->setNeedsLayout();
  view->didMoveToSuperview();
  view->notifyWindowChange(oldWindow, newWindow, true);
  didAddSubview(view.get());
  markTreeChanged();
}

void View::addSubview(const Ref<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const Ref<View>& view, std::size_t index) { attach(view, index); }

// Later entries lie in front, so taking the sibling's index puts the view just behind it. An
// unknown sibling puts the view at the front.
void View::insertSubviewBelow(const Ref<View>& view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ref<View>& v) { return v.get() == sibling; });
  attach(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const Ref<View>& view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ref<View>& v) { return v.get() == sibling; });
  attach(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ref<View>& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  // Erasing may drop the last reference, so one is held until the view is back in the list.
  Ref<View> keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
  markTreeChanged();
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ref<View>& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  Ref<View> keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
  markTreeChanged();
}

void View::exchangeSubviews(std::size_t i, std::size_t j) {
  if (i >= subviews_.size() || j >= subviews_.size()) return;
  std::swap(subviews_[i], subviews_[j]);
  markTreeChanged();
}

void View::detachFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // The parent hears of it while the link is still whole. The move hooks are left to the callers.
  parent->willRemoveSubview(this);
  auto& list = parent->subviews_;
  auto it = std::find_if(list.begin(), list.end(), [this](const Ref<View>& v) { return v.get() == this; });
  superview_ = nullptr;
  // The list's reference may be the last: the caller holds its own across this.
  if (it != list.end()) list.erase(it);
  markTreeChanged();
}

void View::removeFromSuperview() {
  if (!superview_) return;
  // The superview's reference may be the last, and the did hooks still run on this view after it
  // is dropped.
  Ref<View> keep(this);
  Window* oldWindow = window();
  willMoveToSuperview(nullptr);
  notifyWindowChange(oldWindow, nullptr, false);
  // A first responder leaving the window stops being one.
  if (Responder* first = Responder::firstResponder()) {
    // Must come before the detaching, while the links that isDescendantOf climbs are intact. The
    // cast gives null for a responder that is not a view.
    if (auto* v = dynamic_cast<View*>(first); v && (v == this || v->isDescendantOf(this))) v->resignFirstResponder();
  }
  detachFromSuperview();
  didMoveToSuperview();
  notifyWindowChange(oldWindow, nullptr, true);
}

bool View::isDescendantOf(const View* view) const {
  // Starts at the view itself, so a view counts as its own descendant; endEditing relies on that
  // to cover this view too.
  for (const View* v = this; v; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

// ---- layout ----

void View::setNeedsLayout() {
  // A view already marked has its request standing, so repeated calls cost nothing.
  if (needsLayout_) return;
  needsLayout_ = true;
  scheduleLayoutPass();
}

void View::layoutIfNeeded() {
  if (needsLayout_) {
    // Cleared before the layout, so a setNeedsLayout made during it is kept and schedules another
    // pass.
    needsLayout_ = false;
    layoutSubviews();
    markTreeChanged();
  }
  // A layout may add or remove subviews: walk a copy.
  std::vector<Ref<View>> subs = subviews_;
  // Subviews are visited even when this view needed nothing, since marking a view does not mark
  // its superviews.
  for (const Ref<View>& sub : subs) sub->layoutIfNeeded();
}

void View::sizeToFit() {
  Size s = sizeThatFits(bounds_.size);
  Rect f = frame();
  // The top left corner of the frame stays and the size grows or shrinks from there.
  setFrame(Rect(f.origin.x, f.origin.y, s.width, s.height));
}

// ---- touches ----

bool View::pointInside(Point point) const { return bounds_.contains(point); }

View* View::hitTest(Point point) {
  if (hidden_ || !interaction_ || alpha_ < 0.01) return nullptr;
  // A point outside the bounds ends the search, so a subview reaching beyond its superview gets no
  // touches there.
  if (!pointInside(point)) return nullptr;
  // Goes from the last subview to the first, so the frontmost one under the point wins.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View* sub = it->get();
    if (View* hit = sub->hitTest(fromSuper(sub, point))) return hit;
  }
  return this;
}

// Returns true when nothing in this subtree is being edited, and false only when the responder
// refuses and force is off.
bool View::endEditing(bool force) {
  Responder* first = Responder::firstResponder();
  auto* v = dynamic_cast<View*>(first);
  if (!v || !v->isDescendantOf(this)) return true;
  if (v->resignFirstResponder()) return true;
  if (!force) return false;
  // Forced: the responder goes regardless of its answer.
  Responder::dropFirstResponder();
  return true;
}

void View::addGestureRecognizer(const Ref<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // A recognizer belongs to one view at a time: it leaves its old view first, and adding it twice
  // to the same view lists it once.
  if (recognizer->view_ && recognizer->view_ != this) recognizer->view_->removeGestureRecognizer(recognizer.get());
  if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) == recognizers_.end())
    recognizers_.push_back(recognizer);
  recognizer->view_ = this;
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [&](const Ref<GestureRecognizer>& g) { return g.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->view_ = nullptr;
  // The back pointer is cleared first, because the list may hold the last reference.
  recognizers_.erase(it);
}

Responder* View::nextResponder() const {
  // The view's controller comes before its superview in the responder chain.
  if (controller_) return controller_;
  return superview_;
}

void View::describe(nlohmann::ordered_json& out) const {
  Rect f = frame();
  out["kind"] = kindName(kind());
  out["frame"] = {f.origin.x, f.origin.y, f.size.width, f.size.height};
  // Tag, hidden, alpha and text are written only when they differ from the ordinary, which keeps
  // the output short. The frame is an array of x, y, width and height.
  if (tag_ != 0) out["tag"] = tag_;
  if (hidden_) out["hidden"] = true;
  if (alpha_ != 1) out["alpha"] = alpha_;
  std::string text = shownText();
  if (!text.empty()) out["text"] = text;
}

const char* kindName(ViewKind kind) {
  switch (kind) {
    case ViewKind::View: return "view";
    case ViewKind::Window: return "window";
    case ViewKind::Control: return "control";
    case ViewKind::Button: return "button";
    case ViewKind::Label: return "label";
    case ViewKind::ImageView: return "image";
    case ViewKind::TextField: return "text field";
    case ViewKind::TextView: return "text view";
    case ViewKind::ScrollView: return "scroll view";
    case ViewKind::TableView: return "table view";
    case ViewKind::WebContent: return "web content";
    case ViewKind::GLView: return "GL view";
    case ViewKind::ProgressOverlay: return "progress overlay";
    case ViewKind::Popover: return "popover";
    case ViewKind::PopoverList: return "popover list";
    // Input views.
    case ViewKind::ActivityIndicator: return "activity indicator";
    case ViewKind::ActionSheet: return "action sheet";
    case ViewKind::PickerView: return "picker view";
    case ViewKind::Toolbar: return "toolbar";
    // List add-ons and the image picker.
    case ViewKind::PullRefresh: return "pull to refresh";
    case ViewKind::PullUpFooter: return "pull-up footer";
    case ViewKind::ImagePicker: return "image picker";
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return "view";
}

}  // namespace os::ui
