/*
 * Creates the controls of both forms with empty frames and places them with fixed numbers for each
 * device and orientation. A tap on "确定" runs submit(), which closes the keyboard, strips the
 * field's text and gives it to the delegate. One delegate object serves both the form and its top
 * bar, and without one a tap on the form's buttons goes nowhere.
 */
#include "REZuzIravurev/Screens/KYTokenViews.h"

#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"

using os::Ref;
using os::ui::Rect;

// ---- the code-sending form ----

Ref<KYSendTokenView> KYSendTokenView::kySendTokenView() {
  if (KYUIKitHelper::deviceIsIPad()) return create<KYSendTokenViewIpad>();
  return create<KYSendTokenViewIphone>();
}

KYSendTokenView::KYSendTokenView() {
  textField_ = uiGenerator_->kyBorderedTextFieldWithFrame(Rect());
  textField_->setPlaceholder("请输入绑定的邮箱或手机号");
  textField_->setKeyboardType(kKeyboardEmailAddress);
  textField_->setReturnKeyType(kReturnKeyDone);
  addSubview(textField_);
  submitButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "确定");
  onTap(*submitButton_, [this] { submit(); });
  addSubview(submitButton_);
}

// The form and the top bar must point to the same object, so both are set together. Passing the
// current delegate again changes nothing, and passing null clears the form's pointer and hands
// null to the top bar.
void KYSendTokenView::setDelegate(KYSendTokenViewDelegate* delegate) {
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  setTopBarDelegate(delegate);
}

// The text gets no check of length or format here, so the delegate must cope with an empty string.
void KYSendTokenView::submit() {
  dismissKeyboard();
  if (KYSendTokenViewDelegate* d = delegate_.get()) d->submitWithText(stripped(textField_->text()));
}

void KYSendTokenView::dismissKeyboard() { resignFirst({textField_.get()}); }

// The button is centred: (300 - 135) / 2 = 82.5 here, and (446 - 135) / 2 = 155.5 in landscape.
void KYSendTokenViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  textField_->setFrame(Rect(10, 70, 280, 50));
  submitButton_->setFrame(Rect(82.5, 140, 135, 50));
}

void KYSendTokenViewIphone::layoutLandscape() {
  setFrame(Rect(0, 0, 446, 300));
  textField_->setFrame(Rect(10, 70, 426, 50));
  submitButton_->setFrame(Rect(155.5, 140, 135, 50));
}

// One set of frames serves both orientations. The button stands beside the field, not below it:
// the field ends at 20 + 453 = 473 and the button starts 20 further on, at 493.
void KYSendTokenViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  textField_->setFrame(Rect(20, 70, 453, 50));
  submitButton_->setFrame(Rect(493, 70, 142, 50));
}

// ---- the code-input form ----

Ref<KYInputTokenView> KYInputTokenView::kyInputTokenView() {
  if (KYUIKitHelper::deviceIsIPad()) return create<KYInputTokenViewIpad>();
  return create<KYInputTokenViewIphone>();
}

KYInputTokenView::KYInputTokenView() {
  tipsLabel_ = uiGenerator_->kyCNVLabelWithFrame(Rect());
  addSubview(tipsLabel_);
  textField_ = uiGenerator_->kyBorderedTextFieldWithFrame(Rect());
  textField_->setPlaceholder("请输入验证码");
  textField_->setKeyboardType(kKeyboardNumbersAndPunctuation);
  textField_->setReturnKeyType(kReturnKeyDone);
  addSubview(textField_);
  resendButton_ = uiGenerator_->kyCountDownButtonWithFrame(Rect());
  resendButton_->setCountingTitleMain(std::string("重新发送"), std::string("重新发送"));
  onTap(*resendButton_, [this] { resendTokenTapped(); });
  submitButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "确定");
  onTap(*submitButton_, [this] { submit(); });
  // The buttons join the view tree through the row, not through addSubview on the form. Their
  // order in the list is resend, then submit.
  submitButtonsArea_ = uiGenerator_->kyPlainSegmentedViewWithFrame(Rect(), {resendButton_, submitButton_});
  addSubview(submitButtonsArea_);
}

void KYInputTokenView::setDelegate(KYInputTokenViewDelegate* delegate) {
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  setTopBarDelegate(delegate);
}

void KYInputTokenView::submit() {
  dismissKeyboard();
  if (KYInputTokenViewDelegate* d = delegate_.get()) d->submitWithToken(stripped(textField_->text()));
}

// Only tells the delegate; the countdown is not started here.
void KYInputTokenView::resendTokenTapped() {
  if (KYInputTokenViewDelegate* d = delegate_.get()) d->resendToken();
}

void KYInputTokenView::dismissKeyboard() { resignFirst({textField_.get()}); }

// The origins stay at 0 because the row positions the buttons. The row is marked for layout so
// that it places them again at their new size.
void KYInputTokenView::sizeButtons(double width, double height) {
  resendButton_->setFrame(Rect(0, 0, width, height));
  submitButton_->setFrame(Rect(0, 0, width, height));
  submitButtonsArea_->setNeedsLayout();
}

// Two buttons of 130 take 260 of the row's 280. In landscape 2 x 205 = 410 fits in 426, so a
// change to the row's width needs a matching change to the button width.
void KYInputTokenViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  tipsLabel_->setFrame(Rect(10, 70, 280, 25));
  textField_->setFrame(Rect(10, 106, 280, 50));
  sizeButtons(130, 50);
  submitButtonsArea_->setFrame(Rect(10, 175, 280, 50));
}

void KYInputTokenViewIphone::layoutLandscape() {
  setFrame(Rect(0, 0, 446, 300));
  tipsLabel_->setFrame(Rect(10, 70, 426, 25));
  textField_->setFrame(Rect(10, 106, 426, 50));
  sizeButtons(205, 50);
  submitButtonsArea_->setFrame(Rect(10, 175, 426, 50));
}

// The tablet uses the same frames in both orientations; its buttons take 2 x 272 = 544 of the
// row's 610.
void KYInputTokenViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  tipsLabel_->setFrame(Rect(20, 70, 610, 25));
  textField_->setFrame(Rect(20, 106, 610, 50));
  sizeButtons(272, 50);
  submitButtonsArea_->setFrame(Rect(20, 175, 610, 60));
}
