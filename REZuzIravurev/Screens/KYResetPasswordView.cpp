/*
 * Builds the two password fields and the button once, then lets the phone or tablet subclass place
 * them. The fields sit inside the input frame, so their positions are relative to it. A tap runs
 * submit(), which passes both entries to the delegate; comparing them is left to that side.
 */
#include "REZuzIravurev/Screens/KYResetPasswordView.h"

#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"

using os::Ref;
using os::ui::Rect;

Ref<KYResetPasswordView> KYResetPasswordView::kyResetPasswordView() {
  if (KYUIKitHelper::deviceIsIPad()) return create<KYResetPasswordViewIpad>();
  return create<KYResetPasswordViewIphone>();
}

KYResetPasswordView::KYResetPasswordView() {
  textFieldArea_ = fieldArea("common_double_input.png");
  addSubview(textFieldArea_);
  passwordTextField_ = areaField("输入新密码", true, kReturnKeyNext);
  confirmPasswordTextField_ = areaField("再次输入新密码", true, kReturnKeyDone);
  textFieldArea_->addSubview(passwordTextField_);
  textFieldArea_->addSubview(confirmPasswordTextField_);
  submitButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "确定");
  onTap(*submitButton_, [this] { submit(); });
  addSubview(submitButton_);
}

void KYResetPasswordView::setDelegate(KYResetPasswordViewDelegate* delegate) {
  // A repeated delegate is ignored; a new one is passed on to the top bar as well, whose protocol
  // it extends.
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  setTopBarDelegate(delegate);
}

void KYResetPasswordView::submit() {
  // Closes the keyboard even when no delegate is set, in which case nothing else happens.
  dismissKeyboard();
  if (KYResetPasswordViewDelegate* d = delegate_.get())
    d->submitWithPassword(stripped(passwordTextField_->text()), stripped(confirmPasswordTextField_->text()));
}

void KYResetPasswordView::dismissKeyboard() { resignFirst({passwordTextField_.get(), confirmPasswordTextField_.get()}); }

void KYResetPasswordViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  // Two rows of 50 points, each holding a 40-point field with 5 points above and below.
  textFieldArea_->setFrame(Rect(10, 70, 280, 100));
  passwordTextField_->setFrame(Rect(10, 5, 260, 40));
  confirmPasswordTextField_->setFrame(Rect(10, 55, 260, 40));
  // Centred: (300 - 135) / 2 = 82.5, and 155.5 for the 446-point landscape width.
  submitButton_->setFrame(Rect(82.5, 180, 135, 50));
}

void KYResetPasswordViewIphone::layoutLandscape() {
  setFrame(Rect(0, 0, 446, 300));
  textFieldArea_->setFrame(Rect(10, 70, 426, 100));
  passwordTextField_->setFrame(Rect(10, 5, 406, 40));
  confirmPasswordTextField_->setFrame(Rect(10, 55, 406, 40));
  submitButton_->setFrame(Rect(155.5, 180, 135, 50));
}

void KYResetPasswordViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  textFieldArea_->setFrame(Rect(20, 70, 612, 100));
  passwordTextField_->setFrame(Rect(10, 5, 592, 40));
  confirmPasswordTextField_->setFrame(Rect(10, 55, 592, 40));
  // Centred in the fixed 650-point width: (650 - 272) / 2 = 189.
  submitButton_->setFrame(Rect(189, 207, 272, 50));
}
