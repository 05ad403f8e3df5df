/*
 * Builds a text field used as a drop-down: the right view carries the arrow, and both a tap and a
 * request to edit end in showPopover. The popover is made anew each time, while the content view
 * is kept and reused.
 */
#include "REZuzIravurev/UI/KYSelectInputView.h"

#include "REZuzIravurev/UI/Hex.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"

KYSelectInputView::KYSelectInputView(const os::ui::Rect& frame) : KYBorderedTextField(frame) { setup(); }

KYSelectInputView::KYSelectInputView(const os::ui::Rect& frame, const os::Ref<os::ui::View>& popoverContentView)
    : KYBorderedTextField(frame), popoverContentView_(popoverContentView) {
  setup();
}

void KYSelectInputView::setup() {
  os::Ref<os::ui::ImageView> right =
      os::ui::ImageView::make(os::ui::Rect(0, 0, 44, 44), KYResourceBundle::image("login_accountlist_rightdown.png"));
  right->setContentMode(os::ui::ContentMode::Center);
  // The line is 1 wide at the left edge of the 44-point square and 34 high, leaving 5 points above
  // and below.
  right->addSubview(
      os::ui::ImageView::make(os::ui::Rect(0, 5, 1, 34), KYResourceBundle::image("login_rightviewseperator.png")));
  setRightView(right);
  setRightViewMode(os::ui::TextFieldViewMode::Always);
  // The field occupies the platform's delegate slot itself. Putting another delegate there would
  // bypass the refusal to edit, so owners use setFieldDelegate.
  setDelegate(this);
  os::Ref<os::ui::TapGestureRecognizer> tap = os::ui::TapGestureRecognizer::make();
  tap->addTarget(this, [this](os::ui::GestureRecognizer&) { showPopover(); });
  addGestureRecognizer(tap);
}

void KYSelectInputView::showPopover() {
  if (!popoverContentView_) return;
  os::Ref<os::ui::PopoverView> popover = os::ui::PopoverView::make();
  popover->setTintColor(Hex::colorWithRGBHex(0xF5F5F5));
  // 22 is half the 44-point right view, so the popover's arrow points at the middle of the image:
  // at 178 in a field 200 wide.
  popover->setArrowMargin(frame().size.width - 22);
  popover->setArrowDirection(os::ui::kPopoverArrowUp);
  const os::ui::Rect b = bounds();
  popover->showAtPoint(os::ui::Point{b.minX() + b.size.width - 22, b.minY() + b.size.height - 12}, this,
                       popoverContentView_);
  popoverView_ = popover;
}

bool KYSelectInputView::textFieldShouldBeginEditing(os::ui::TextField*) {
  showPopover();
  return false;
}
