#pragma once
// A bordered field that is never typed into: a tap opens a popover below it, left-aligned with it,
// holding the caller's content view (a list of choices); the owner sets the text.
#include "REZuzIravurev/UI/KYTextField.h"
#include "os/ui/PopoverView.h"
#include "os/ui/WeakPointer.h"

class KYSelectInputView : public KYBorderedTextField, public os::ui::TextFieldDelegate {
 public:
  explicit KYSelectInputView(const os::ui::Rect& frame = os::ui::Rect());
  KYSelectInputView(const os::ui::Rect& frame, const os::Ref<os::ui::View>& popoverContentView);

  os::ui::View* popoverContentView() const { return popoverContentView_.get(); }
  void setPopoverContentView(const os::Ref<os::ui::View>& view) { popoverContentView_ = view; }
  os::ui::PopoverView* popoverView() const { return popoverView_.get(); }
  void setPopoverView(const os::Ref<os::ui::PopoverView>& view) { popoverView_ = view; }

  // Opens a new popover with the content view; nothing without one.
  virtual void showPopover();
  // The field is its own delegate: asked to begin editing, it opens the popover and refuses.
  bool textFieldShouldBeginEditing(os::ui::TextField*) override;
  // A subclass's or owner's delegate is a slot of its own (held weakly): it is asked about
  // return and each change; the field keeps answering whether editing may begin.
  os::ui::TextFieldDelegate* fieldDelegate() const { return fieldDelegate_.get(); }
  void setFieldDelegate(os::ui::TextFieldDelegate* delegate) { fieldDelegate_ = delegate; }
  bool textFieldShouldReturn(os::ui::TextField* field) override {
    return fieldDelegate_ ? fieldDelegate_->textFieldShouldReturn(field) : true;
  }
  bool textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range,
                                       const std::string& replacement) override {
    return fieldDelegate_ ? fieldDelegate_->textFieldShouldChangeCharacters(field, range, replacement) : true;
  }

 private:
  void setup();
  os::Ref<os::ui::View> popoverContentView_;
  os::Ref<os::ui::PopoverView> popoverView_;
  os::ui::WeakPointer<os::ui::TextFieldDelegate> fieldDelegate_;
};
