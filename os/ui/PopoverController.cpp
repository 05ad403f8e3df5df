/*
 * Shows a content controller's view in one reusable popover box and keeps the content's appearance
 * calls in step with the screen. presentFromRect moves the rectangle into the container's
 * coordinates, has choose pick side, tip and size, then hands the view to the box. It remembers
 * its arguments, so a new size or content can be presented again at the same place. The box
 * reports its dismissals back through boxDismissed.
 */
#include "os/ui/PopoverController.h"

#include <algorithm>
#include <array>

#include "os/device/Profile.h"
#include "os/foundation/Log.h"

namespace os::ui {

// The popover of a controller: dark, and it reports its dismissals to the controller (which may be
// gone by then).
class PopoverControllerBox final : public PopoverView {
 public:
  explicit PopoverControllerBox(PopoverController* controller) : controller_(controller) {
    setTintColor(Color::rgba(0.1, 0.1, 0.12, 0.96));
  }

 protected:
  void didDismiss(bool byTapOutside) override {
    if (Ref<PopoverController> c = controller_.lock()) c->boxDismissed(byTapOutside);
  }

 private:
  // Weak because the controller owns the box through box_; a strong reference back would keep both
  // alive.
  Weak<PopoverController> controller_;
};

PopoverController::PopoverController(Ref<ViewController> content) : content_(std::move(content)) {}

PopoverController::~PopoverController() {
  // The view tree also holds a shown box, so releasing box_ alone would leave it on screen.
  // dismiss returns at once when nothing is shown.
  if (box_) box_->dismiss(false);
}

void PopoverController::setContentViewController(const Ref<ViewController>& content) {
  if (content_ == content) return;
  bool visible = isPopoverVisible();
  if (visible) {
    content_->beginAppearance(false, false);
    content_->endAppearance(false);
  }
  content_ = content;
  if (visible && content_) {
    // The box still counts as shown here, so presentFromRect sends no appearance calls of its own;
    // the pair around it does that for the new content.
    content_->beginAppearance(true, false);
    presentFromRect(rect_, view_.lock().get(), permitted_, false);
    content_->endAppearance(false);
  } else if (visible) {
    // content_ is null by now, so boxDismissed skips the disappearance calls, which the old
    // content has already had.
    box_->dismiss(false);
  }
}

void PopoverController::setPopoverContentSize(Size size) {
  contentSize_ = size;
  if (isPopoverVisible()) presentFromRect(rect_, view_.lock().get(), permitted_, false);
}

PopoverController::Choice PopoverController::choose(const Rect& rect, Size box, int permitted, const Rect& area) {
  Rect a = area.insetBy(PopoverView::kEdgeMargin, PopoverView::kEdgeMargin);
  const double arrow = PopoverView::kArrowHeight;
  struct Side {
    int direction;
    double room, need;
  };
  const std::array<Side, 4> sides{{
      {kPopoverArrowUp, a.maxY() - rect.maxY() - arrow, box.height},
      {kPopoverArrowDown, rect.minY() - a.minY() - arrow, box.height},
      {kPopoverArrowLeft, a.maxX() - rect.maxX() - arrow, box.width},
      {kPopoverArrowRight, rect.minX() - a.minX() - arrow, box.width},
  }};
  const Side* pick = nullptr;
  // The first permitted side that fits wins, even if a later one has more room. A box 480 high
  // with 300 below and 500 above passes over Up and takes Down.
  for (const Side& s : sides)
    if ((permitted & s.direction) && s.need <= s.room) {
      pick = &s;
      break;
    }
  // Nothing fits, so the roomiest permitted side is taken, the earlier one on a tie. With 300
  // below and 400 above, that box goes above, cut to 400 high.
  if (!pick)
    for (const Side& s : sides)
      if ((permitted & s.direction) && (!pick || s.room > pick->room)) pick = &s;
  Choice c;
  if (!pick) return c;
  c.direction = pick->direction;
  // Room is negative when the rectangle reaches past the inset area; zero keeps the box from
  // getting a negative size.
  double room = std::max(pick->room, 0.0);
  bool vertical = c.direction == kPopoverArrowUp || c.direction == kPopoverArrowDown;
  c.box = vertical ? Size{std::min(box.width, a.size.width), std::min(box.height, room)}
                   : Size{std::min(box.width, room), std::min(box.height, a.size.height)};
  double midX = std::clamp(rect.midX(), a.minX(), a.maxX()), midY = std::clamp(rect.midY(), a.minY(), a.maxY());
  switch (c.direction) {
    case kPopoverArrowUp:
      c.tip = {midX, rect.maxY()};
      break;
    case kPopoverArrowDown:
      c.tip = {midX, rect.minY()};
      break;
    case kPopoverArrowLeft:
      c.tip = {rect.maxX(), midY};
      break;
    default:
      c.tip = {rect.minX(), midY};
      break;
  }
  return c;
}

bool PopoverController::presentFromRect(const Rect& rect, View* view, int permittedArrowDirections, bool animated) {
  if (!device::current().isPad()) {
    os::log("A popover controller is only available on the pad idiom; nothing is shown.");
    return false;
  }
  if (!view || !content_ || (permittedArrowDirections & kPopoverArrowAny) == 0) return false;
  Ref<PopoverController> keep(this);
  View* container = PopoverView::containerFor(view);
  const double border = 2 * PopoverView::kBorder;
  Choice c =
      choose(container->convertRectFrom(rect, view), Size{contentSize_.width + border, contentSize_.height + border},
             permittedArrowDirections, container->bounds());
  // Read before showAtPoint marks the box as shown; presenting again while visible must not repeat
  // the appearance calls.
  bool appearing = !isPopoverVisible();
  Ref<View> contentView(content_->view());
  contentView->setFrame(Rect(0, 0, std::max(c.box.width - border, 0.0), std::max(c.box.height - border, 0.0)));
  if (!box_) box_ = os::make<PopoverControllerBox>(this);
  box_->setArrowDirection(c.direction);
  box_->setArrowMargin(-1);
  direction_ = c.direction;
  rect_ = rect;
  view_ = Weak<View>(view);
  permitted_ = permittedArrowDirections;
  if (appearing) content_->beginAppearance(true, animated);
  box_->showAtPoint(c.tip, container, contentView, animated);
  if (appearing) content_->endAppearance(animated);
  return true;
}

bool PopoverController::isPopoverVisible() const { return box_ && box_->isShown(); }

PopoverView* PopoverController::popoverView() const { return isPopoverVisible() ? box_.get() : nullptr; }

void PopoverController::dismissPopoverAnimated(bool animated) {
  if (!isPopoverVisible()) return;
  dismissAnimated_ = animated;
  box_->dismiss(animated);
}

void PopoverController::boxDismissed(bool byTapOutside) {
  Ref<PopoverController> keep(this);
  // A tap outside always fades the box. The box does not pass on how dismiss was called, so
  // dismissPopoverAnimated leaves that in dismissAnimated_ beforehand.
  bool animated = byTapOutside || dismissAnimated_;
  if (content_) {
    content_->beginAppearance(false, animated);
    content_->endAppearance(animated);
  }
  if (byTapOutside)
    if (PopoverControllerDelegate* d = delegate()) d->popoverControllerDidDismissPopover(this);
}

}  // namespace os::ui
