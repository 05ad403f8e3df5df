#include "os/ui/PopoverView.h"

#include <cairo.h>

#include <algorithm>

#include "os/ui/Animation.h"
#include "os/ui/Canvas.h"
#include "os/ui/Window.h"

namespace os::ui {

namespace {

std::vector<PopoverView*>& popoverViewShownList() {
  static std::vector<PopoverView*> shown;
  return shown;
}

bool popoverViewArrowIsVertical(int direction) {
  return direction != kPopoverArrowLeft && direction != kPopoverArrowRight;
}

}  // namespace

// The clear layer a popover lies on: it covers the window, so a touch outside the popover lands
// here, goes no further, and dismisses the popover when the finger lifts.
class PopoverViewBackdrop final : public View {
 public:
  explicit PopoverViewBackdrop(const Rect& frame) : View(frame) {
    setAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
    setOpaque(false);
  }
  void touchesBegan(const Touches&) override {}
  void touchesMoved(const Touches&) override {}
  void touchesCancelled(const Touches&) override {}
  void touchesEnded(const Touches&) override {
    for (const Ref<View>& sub : subviews())
      if (sub->isKind(ViewKind::Popover)) {
        Ref<View> popover = sub;
        static_cast<PopoverView*>(popover.get())->tappedOutside();
        return;
      }
  }
};

PopoverView::PopoverView(const Rect& frame) : View(frame) { setOpaque(false); }

PopoverView::~PopoverView() { std::erase(popoverViewShownList(), this); }

void PopoverView::setTintColor(const Color& color) {
  tint_ = color;
  setNeedsDisplay();
}

void PopoverView::setArrowDirection(int direction) {
  direction_ = direction == kPopoverArrowDown || direction == kPopoverArrowLeft || direction == kPopoverArrowRight
                   ? direction
                   : kPopoverArrowUp;
  setNeedsLayout();
  setNeedsDisplay();
}

void PopoverView::setContentView(const Ref<View>& view) {
  if (content_ == view) return;
  if (content_ && content_->superview() == this) content_->removeFromSuperview();
  content_ = view;
  if (content_) addSubview(content_);
  setNeedsLayout();
}

View* PopoverView::containerFor(View* view) {
  if (Window* w = view->window()) {
    // A popover belongs to the interface it points into: inside a view of the window turned with
    // the status bar (the root controller's view), it lies in that view, so that its arrow's side,
    // its box and its rows follow the interface's orientation rather than the window's.
    View* top = view;
    while (top->superview() && top->superview() != w) top = top->superview();
    if (top != w && !top->transform().isIdentity()) return top;
    return w;
  }
  View* top = view;
  while (top->superview()) top = top->superview();
  return top;
}

PopoverView::Placement PopoverView::place(Size box, Point tip, int direction, double margin, const Rect& area) {
  bool vertical = popoverViewArrowIsVertical(direction);
  double along = vertical ? box.width : box.height;
  double tipAlong = vertical ? tip.x : tip.y;
  double start;  // the frame's left (or top) edge
  if (margin >= 0) {
    start = tipAlong - margin;
  } else {
    double lo = vertical ? area.minX() : area.minY(), hi = vertical ? area.maxX() : area.maxY();
    start = std::max(std::min(tipAlong - along / 2, hi - kEdgeMargin - along), lo + kEdgeMargin);
    // The tip stays on the point; the arrow stays off the rounded corners even when that moves the
    // box over the edge margin.
    double inner = kArrowWidth / 2 + kCornerRadius;
    double offset = along >= 2 * inner ? std::clamp(tipAlong - start, inner, along - inner) : along / 2;
    start = tipAlong - offset;
  }
  Placement p;
  p.arrowOffset = tipAlong - start;
  switch (direction) {
    case kPopoverArrowDown:
      p.frame = Rect(start, tip.y - box.height - kArrowHeight, box.width, box.height + kArrowHeight);
      break;
    case kPopoverArrowLeft:
      p.frame = Rect(tip.x, start, box.width + kArrowHeight, box.height);
      break;
    case kPopoverArrowRight:
      p.frame = Rect(tip.x - box.width - kArrowHeight, start, box.width + kArrowHeight, box.height);
      break;
    default:
      p.frame = Rect(start, tip.y, box.width, box.height + kArrowHeight);
      break;
  }
  return p;
}

Rect PopoverView::boxRect() const {
  Size s = bounds().size;
  switch (direction_) {
    case kPopoverArrowDown:
      return Rect(0, 0, s.width, s.height - kArrowHeight);
    case kPopoverArrowLeft:
      return Rect(kArrowHeight, 0, s.width - kArrowHeight, s.height);
    case kPopoverArrowRight:
      return Rect(0, 0, s.width - kArrowHeight, s.height);
    default:
      return Rect(0, kArrowHeight, s.width, s.height - kArrowHeight);
  }
}

Point PopoverView::arrowTip() const {
  Size s = bounds().size;
  switch (direction_) {
    case kPopoverArrowDown:
      return Point{arrowOffset_, s.height};
    case kPopoverArrowLeft:
      return Point{0, arrowOffset_};
    case kPopoverArrowRight:
      return Point{s.width, arrowOffset_};
    default:
      return Point{arrowOffset_, 0};
  }
}

void PopoverView::showAtPoint(Point point, View* view, const Ref<View>& content, bool animated) {
  if (!view) return;
  Ref<View> keep(this);
  if (shown_) takeOff(false);
  setContentView(content);
  View* container = containerFor(view);
  Ref<View> backdrop = os::make<PopoverViewBackdrop>(container->bounds());
  container->addSubview(backdrop);
  Size c = content_ ? content_->bounds().size : Size{};
  Placement p = place(Size{c.width + 2 * kBorder, c.height + 2 * kBorder}, backdrop->convertPointFrom(point, view),
                      direction_, margin_, backdrop->bounds());
  arrowOffset_ = p.arrowOffset;
  setFrame(p.frame);
  backdrop->addSubview(keep);
  backdrop_ = Weak<View>(backdrop.get());
  shown_ = true;
  popoverViewShownList().push_back(this);
  setNeedsLayout();
  layoutIfNeeded();
  setNeedsDisplay();
  if (animated) {
    setAlpha(0);
    animate(kFadeDuration, [this] { setAlpha(1); });
  } else {
    setAlpha(1);
  }
}

void PopoverView::dismiss(bool animated) {
  if (!shown_) return;
  Ref<View> keep(this);
  takeOff(animated);
  didDismiss(false);
}

void PopoverView::tappedOutside() {
  if (!shown_) return;
  Ref<View> keep(this);
  takeOff(true);
  didDismiss(true);
}

void PopoverView::takeOff(bool animated) {
  shown_ = false;
  std::erase(popoverViewShownList(), this);
  Ref<View> backdrop = backdrop_.lock();
  backdrop_.reset();
  if (!backdrop) {
    removeFromSuperview();
    return;
  }
  // Nothing more is dismissed by the layer while it fades.
  backdrop->setUserInteractionEnabled(false);
  Weak<View> layer(backdrop.get());
  Weak<PopoverView> self(this);
  auto remove = [layer, self] {
    Ref<View> b = layer.lock();
    Ref<PopoverView> popover = self.lock();
    if (popover && b && popover->superview() == b.get()) popover->removeFromSuperview();
    if (b) b->removeFromSuperview();
  };
  if (animated)
    animate(
        kFadeDuration, [this] { setAlpha(0); }, [remove](bool) { remove(); });
  else
    remove();
}

std::vector<PopoverView*> PopoverView::shownPopovers() { return popoverViewShownList(); }

void PopoverView::layoutSubviews() {
  if (!content_) return;
  Rect box = boxRect();
  Size s = content_->bounds().size;
  content_->setFrame(Rect(box.minX() + kBorder, box.minY() + kBorder, s.width, s.height));
}

void PopoverView::drawRect(Canvas& canvas, const Rect&) {
  Rect box = boxRect();
  if (box.isEmpty()) return;
  // The box and its arrow are drawn opaque into a group, then laid down at the tint's alpha, so
  // where the arrow meets the box (they overlap a little, so no seam shows) is not darker.
  cairo_t* cr = canvas.cairo();
  cairo_save(cr);
  cairo_push_group(cr);
  Color solid = tint_;
  solid.a = 1;
  canvas.fillRect(box, solid, kCornerRadius);
  Point tip = arrowTip();
  double half = kArrowWidth / 2, in = 1;
  Point a, b;
  switch (direction_) {
    case kPopoverArrowDown:
      a = {tip.x - half, box.maxY() - in};
      b = {tip.x + half, box.maxY() - in};
      break;
    case kPopoverArrowLeft:
      a = {box.minX() + in, tip.y - half};
      b = {box.minX() + in, tip.y + half};
      break;
    case kPopoverArrowRight:
      a = {box.maxX() - in, tip.y - half};
      b = {box.maxX() - in, tip.y + half};
      break;
    default:
      a = {tip.x - half, box.minY() + in};
      b = {tip.x + half, box.minY() + in};
      break;
  }
  cairo_set_source_rgba(cr, solid.r, solid.g, solid.b, 1);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, tip.x, tip.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, tint_.a);
  cairo_restore(cr);
}

}  // namespace os::ui
