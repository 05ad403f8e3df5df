/*
 * Builds the registration form once in the base constructor and leaves all frames to the phone or
 * tablet subclass. The constructor nests the fields in the input frame, and that frame in the
 * scroll view, so field positions are relative to the frame and not to the screen. A tap on the
 * button goes through submit() to the delegate, which does all checking.
 */
#include "REZuzIravurev/Screens/KYRegisterView.h"

#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"

using os::Ref;
using os::ui::Rect;

// The device is looked at once, here; callers hold the base type and need not know which layout
// they got.
Ref<KYRegisterView> KYRegisterView::kyRegisterView() {
  if (KYUIKitHelper::deviceIsIPad()) return create<KYRegisterViewIpad>();
  return create<KYRegisterViewIphone>();
}

KYRegisterView::KYRegisterView() {
  scrollView_ = os::ui::ScrollView::make();
  scrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(scrollView_);
  // Empty frames are enough at this point, since the layout methods place every view.
  tipsLabel_ = uiGenerator_->kyCNVLabelWithFrame(Rect());
  tipsLabel_->setNumberOfLines(2);
  scrollView_->addSubview(tipsLabel_);
  textFieldArea_ = fieldArea("common_triple_input.png");
  scrollView_->addSubview(textFieldArea_);
  nickTextField_ = areaField("昵称", false, kReturnKeyNext);
  passwordTextField_ = areaField("输入密码", true, kReturnKeyNext);
  confirmPasswordTextField_ = areaField("再次输入密码", true, kReturnKeyDone);
  for (const Ref<KYTextField>& field : {nickTextField_, passwordTextField_, confirmPasswordTextField_})
    textFieldArea_->addSubview(field);
  submitButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "进入游戏平台");
  onTap(*submitButton_, [this] { submit(); });
  scrollView_->addSubview(submitButton_);
}

void KYRegisterView::setDelegate(KYRegisterViewDelegate* delegate) {
  // Setting the same delegate again changes nothing. A new one also becomes the top bar's
  // delegate, because the protocol extends the top bar's.
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  setTopBarDelegate(delegate);
}

void KYRegisterView::submit() {
  dismissKeyboard();
  if (KYRegisterViewDelegate* d = delegate_.get())
    d->submitWithNick(stripped(nickTextField_->text()), stripped(passwordTextField_->text()),
                      stripped(confirmPasswordTextField_->text()));
}

void KYRegisterView::dismissKeyboard() {
  resignFirst({nickTextField_.get(), passwordTextField_.get(), confirmPasswordTextField_.get()});
}

void KYRegisterViewIphone::layoutWithInterfaceOrientation(int orientation) {
  // Comes first because the extent is worked out from the frames of the chosen layout. Both
  // layouts put the button at 230, so the extent is 230 + 50 + 20 = 300: it fits the 376-point
  // portrait scroll view, but leaves 70 points to scroll in the 230-point landscape one.
  layoutPhone(orientation);
  // The extent ends 20 points below the button, so it can be scrolled above the keyboard.
  scrollView_->setContentSize(
      os::ui::Size{scrollView_->frame().size.width, submitButton_->frame().origin.y + submitButton_->frame().size.height + 20});
}

void KYRegisterViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  scrollView_->setFrame(Rect(0, 70, 300, 376));
  tipsLabel_->setFrame(Rect(10, 0, 280, 50));
  // Three rows of 50 points: each field is 40 high with 5 points above and below, hence 5, 55 and
  // 105.
  textFieldArea_->setFrame(Rect(10, 61, 280, 150));
  nickTextField_->setFrame(Rect(10, 5, 260, 40));
  passwordTextField_->setFrame(Rect(10, 55, 260, 40));
  confirmPasswordTextField_->setFrame(Rect(10, 105, 260, 40));
  submitButton_->setFrame(Rect(10, 230, 135, 50));
}

void KYRegisterViewIphone::layoutLandscape() {
  setFrame(Rect(0, 0, 446, 300));
  scrollView_->setFrame(Rect(0, 70, 446, 230));
  tipsLabel_->setFrame(Rect(10, 0, 426, 50));
  textFieldArea_->setFrame(Rect(10, 61, 426, 150));
  nickTextField_->setFrame(Rect(10, 5, 406, 40));
  passwordTextField_->setFrame(Rect(10, 55, 406, 40));
  confirmPasswordTextField_->setFrame(Rect(10, 105, 406, 40));
  // Centred, as (446 - 135) / 2 = 155.5; in portrait the button stands at the left margin instead.
  submitButton_->setFrame(Rect(155.5, 230, 135, 50));
}

void KYRegisterViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  scrollView_->setFrame(Rect(0, 70, 650, 480));
  tipsLabel_->setFrame(Rect(20, 0, 610, 25));
  textFieldArea_->setFrame(Rect(20, 36, 610, 150));
  nickTextField_->setFrame(Rect(10, 5, 590, 40));
  passwordTextField_->setFrame(Rect(10, 55, 590, 40));
  confirmPasswordTextField_->setFrame(Rect(10, 105, 590, 40));
  // Read after the scroll view's frame is set above: (650 - 272) / 2 = 189.
  submitButton_->setFrame(Rect((scrollView_->frame().size.width - 272) / 2, 207, 272, 50));
}
