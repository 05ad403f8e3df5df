#pragma once
// A bordered field that is never typed into: a tap opens a popover below it, left-aligned with it,
// holding the caller's content view (a list of choices); the owner sets the text.
#include "REZuzIravurev/UI/KYTextField.h"
#include "os/ui/PopoverView.h"

class KYSelectInputView : public KYBorderedTextField, public os::ui::TextFieldDelegate {
 public:
  explicit KYSelectInputView(const os::ui::Rect& frame = os::ui::Rect());
  KYSelectInputView(const os::ui::Rect& frame, const os::Ref<os::ui::View>& popoverContentView);

  os::ui::View* popoverContentView() const { return popoverContentView_.get(); }
  void setPopoverContentView(const os::Ref<os::ui::View>& view) { popoverContentView_ = view; }
  os::ui::PopoverView* popoverView() const { return popoverView_.get(); }
  void setPopoverView(const os::Ref<os::ui::PopoverView>& view) { popoverView_ = view; }

  // Opens a new popover with the content view; nothing without one.
  void showPopover();
  // The field is its own delegate: asked to begin editing, it opens the popover and refuses.
  bool textFieldShouldBeginEditing(os::ui::TextField*) override;

 private:
  void setup();
  os::Ref<os::ui::View> popoverContentView_;
  os::Ref<os::ui::PopoverView> popoverView_;
};
