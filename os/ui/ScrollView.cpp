/*
 * Turns touches into a moving content offset, stored as the origin of the view's bounds, so
 * scrolling redraws nothing itself but shifts which part of the content is seen. Dragging,
 * settling and programmatic scrolling meet in moveTo(), which changes the bounds, asks for layout
 * and tells the delegate. A touch runs from touchesBegan() through touchesMoved() to
 * touchesEnded() or touchesCancelled(), and ends as a tap or in settle(). The limits come from the
 * content size, zoom and insets at the moment they are asked for.
 */
#include "os/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "os/foundation/RunLoop.h"
#include "os/ui/Animation.h"
#include "os/ui/Touch.h"

namespace os::ui {

namespace {
// How long a release or an animated offset takes to settle.
constexpr double kSettle = 0.3;
// A finger must move this far before the content follows it.
constexpr double kDragThreshold = 4;
}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

// The size is the unzoomed one; maximumOffset() multiplies it by zoom_. The current offset is not
// moved here, even if it now lies past an edge.
void ScrollView::setContentSize(Size size) {
  contentSize_ = size;
  setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
  inset_ = inset;
  setNeedsLayout();
}

Point ScrollView::minimumOffset() const { return Point{-inset_.left, -inset_.top}; }

// A content 1000 points high with a bottom inset of 20 in a view 480 high may scroll to 540.
// Content smaller than the view gives the minimum instead, so the maximum is never below it and
// the std::clamp calls on this range stay valid.
Point ScrollView::maximumOffset() const {
  Size s = bounds().size;
  Point min = minimumOffset();
  return Point{std::max(min.x, contentSize_.width * zoom_ + inset_.right - s.width),
               std::max(min.y, contentSize_.height * zoom_ + inset_.bottom - s.height)};
}

// An unchanged offset returns early, so the delegate hears only of real moves. The view holds a
// reference to itself because the delegate may release it before didScroll() runs.
void ScrollView::moveTo(Point offset) {
  Rect b = bounds();
  if (b.origin == offset) return;
  setBounds(Rect(offset.x, offset.y, b.size.width, b.size.height));
  setNeedsLayout();
  Ref<View> keep(this);
  if (ScrollViewDelegate* d = delegate()) d->scrollViewDidScroll(this);
  didScroll();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) return moveTo(offset);
  // The completion may run after the view has gone, so it holds a weak reference and does nothing
  // if the lock fails.
  Weak<View> self(this);
  animate(kSettle, [&] { moveTo(offset); }, [self](bool) {
    Ref<View> v = self.lock();
    if (!v) return;
    auto* scroll = static_cast<ScrollView*>(v.get());
    if (ScrollViewDelegate* d = scroll->delegate()) d->scrollViewDidEndScrollingAnimation(scroll);
  });
}

// The minimum scale must not exceed the maximum, or std::clamp is undefined. The scale is kept
// even when the delegate offers no view, and then still enlarges the scrollable range, but no end
// of zooming is reported.
void ScrollView::setZoomScale(double scale, bool animated) {
  scale = std::clamp(scale, minZoom_, maxZoom_);
  View* zoomed = delegate() ? delegate()->viewForZooming(this) : nullptr;
  zoom_ = scale;
  if (!zoomed) return;
  auto apply = [&] { zoomed->setTransform(Transform::scale(scale, scale)); };
  if (animated)
    animate(kSettle, apply);
  else
    apply();
  // The zoomed view's top left stays at the content's.
  Rect f = zoomed->frame();
  // Subtracting the frame's origin puts its top left at zero: a centre of (50, 50) with a frame
  // origin of (-50, -50) becomes (100, 100).
  zoomed->setCenter(Point{zoomed->center().x - f.origin.x, zoomed->center().y - f.origin.y});
  if (ScrollViewDelegate* d = delegate()) d->scrollViewDidEndZooming(this, zoomed, scale);
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
  if (rect.isEmpty()) return;
  Size s = bounds().size;
  // The smaller ratio lets the whole rectangle fit: 100 x 100 in a 320 x 480 view gives 3.2, not
  // 4.8. The clamp is repeated here because the target below needs the scale that setZoomScale()
  // will really use.
  double scale = std::clamp(std::min(s.width / rect.size.width, s.height / rect.size.height), minZoom_, maxZoom_);
  // The zoom goes first, since the offset limits read below depend on zoom_.
  setZoomScale(scale, animated);
  Point target{rect.midX() * scale - s.width / 2, rect.midY() * scale - s.height / 2};
  Point min = minimumOffset(), max = maximumOffset();
  setContentOffset(Point{std::clamp(target.x, min.x, max.x), std::clamp(target.y, min.y, max.y)}, animated);
}

void ScrollView::touchesBegan(const Touches& touches) {
  if (touches.empty()) return;
  tracking_ = true;
  dragging_ = false;
  // Where the finger is in the scroll view's frame (its superview's axes, which do not move).
  touchStart_ = convertPointTo(touches.front()->locationInView(this), superview());
  offsetStart_ = contentOffset();
}

void ScrollView::touchesMoved(const Touches& touches) {
  if (!tracking_ || touches.empty() || !scrollEnabled_) return;
  Point now = convertPointTo(touches.front()->locationInView(this), superview());
  double dx = now.x - touchStart_.x, dy = now.y - touchStart_.y;
  Ref<View> keep(this);
  if (!dragging_) {
    // Movement is measured from the start of the touch, so (3, 3), about 4.2 points, starts a
    // drag, and the content then takes up the whole distance at once.
    if (std::hypot(dx, dy) < kDragThreshold) return;
    dragging_ = true;
    if (ScrollViewDelegate* d = delegate()) d->scrollViewWillBeginDragging(this);
  }
  Size s = bounds().size;
  bool horizontal = contentSize_.width * zoom_ > s.width;
  // Content that fits both ways can still be pulled vertically, which lets a short page bounce.
  bool vertical = contentSize_.height * zoom_ > s.height || !horizontal;
  // The axis with the smaller total movement is switched off and keeps its current offset; on a
  // tie the vertical one wins.
  if (directionalLock_) (std::fabs(dx) > std::fabs(dy) ? vertical : horizontal) = false;
  Point min = minimumOffset(), max = maximumOffset();
  // Past an edge the content follows at half the finger's pace, or stops there without bounce.
  auto follow = [&](double start, double delta, double lo, double hi) {
    // The offset runs against the finger. With a limit of 100 and a start of 90, a finger moved by
    // -30 asks for 120 and gets 110 with bounce, 100 without.
    double v = start - delta;
    if (v < lo) return bounces_ ? lo - (lo - v) / 2 : lo;
    if (v > hi) return bounces_ ? hi + (v - hi) / 2 : hi;
    return v;
  };
  moveTo(Point{horizontal ? follow(offsetStart_.x, dx, min.x, max.x) : contentOffset().x,
               vertical ? follow(offsetStart_.y, dy, min.y, max.y) : contentOffset().y});
}

void ScrollView::touchesEnded(const Touches& touches) {
  if (!tracking_) return;
  tracking_ = false;
  // Touches that never became a drag count as taps, including those made while scrolling is
  // disabled.
  if (!dragging_) {
    if (!touches.empty()) tapped(touches.front()->locationInView(this));
    return;
  }
  settle();
}

// A cancelled touch is never a tap, but a drag under way must still settle.
void ScrollView::touchesCancelled(const Touches&) {
  if (!tracking_) return;
  tracking_ = false;
  if (dragging_) settle();
}

Point ScrollView::restingOffset(Point at) const {
  Point min = minimumOffset(), max = maximumOffset();
  Point target{std::clamp(at.x, min.x, max.x), std::clamp(at.y, min.y, max.y)};
  if (paging_) {
    Size s = bounds().size;
    // At a width of 320, an offset of 450 rounds to page 1 and rests at 320, while 500 rounds to
    // page 2 and rests at 640, if the limits allow.
    if (s.width > 0) target.x = std::clamp(std::round(at.x / s.width) * s.width, min.x, max.x);
    if (s.height > 0) target.y = std::clamp(std::round(at.y / s.height) * s.height, min.y, max.y);
  }
  return target;
}

void ScrollView::settle() {
  dragging_ = false;
  Point at = contentOffset();
  bool decelerate = restingOffset(at) != at;
  Ref<View> keep(this);
  if (ScrollViewDelegate* d = delegate()) d->scrollViewDidEndDragging(this, decelerate);
  if (!decelerate) return;
  // The delegate may have changed the insets when the drag ended (a pull-to-refresh view keeps
  // itself in view while it loads): the content settles within them as they are now.
  Point target = restingOffset(contentOffset());
  decelerating_ = true;
  Weak<View> self(this);
  animate(kSettle, [&] { moveTo(target); }, [self](bool) {
    Ref<View> v = self.lock();
    if (!v) return;
    auto* scroll = static_cast<ScrollView*>(v.get());
    scroll->decelerating_ = false;
    if (ScrollViewDelegate* d = scroll->delegate()) d->scrollViewDidEndDecelerating(scroll);
  });
}

}  // namespace os::ui
