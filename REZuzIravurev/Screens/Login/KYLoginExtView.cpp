/*
 * Builds the form once; the device subclasses then set the frames on each layout call. The button
 * handlers close the keyboard and then call the delegate, and login is the one that also reads the
 * fields. The two fields are children of textFieldArea_, so their frames count from its corner and
 * not from the form's. The top bar keeps a delegate of its own, which setDelegate changes along
 * with the form's.
 */
#include "REZuzIravurev/Screens/Login/KYLoginExtView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"

using os::Ref;
using os::ui::Rect;

namespace {

// A link gets only its size: the segmented row places it.
void setLinkSize(os::ui::View* link, double height) {
  Rect f = link->frame();
  f.size = os::ui::Size{110, height};
  link->setFrame(f);
}

}  // namespace

void KYLoginExtView::sizeLinks(double height) {
  setLinkSize(retrieveTempAccountButton_.get(), height);
  setLinkSize(forgetPasswordButton_.get(), height);
  // The links were resized from outside the row, so it has to be told to place them again.
  additionButtonsArea_->setNeedsLayout();
}

Ref<KYLoginExtView> KYLoginExtView::kyLoginExtView() {
  return makeForDevice<KYLoginExtView, KYLoginExtViewIpad, KYLoginExtViewIphone>();
}

KYLoginExtView::KYLoginExtView() : KYBaseView(Rect()), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  topBar_ = KYLoginForm::topBarWithBack();
  addSubview(topBar_);

  textFieldArea_ = KYLoginForm::doubleInputArea();
  addSubview(textFieldArea_);
  // The return keys follow the order of filling in: next on the account, done on the password.
  accountTextField_ = KYLoginForm::field("账号(邮箱/手机号)", KYLoginForm::kReturnNext);
  textFieldArea_->addSubview(accountTextField_);
  passwordTextField_ = KYLoginForm::field("密码", KYLoginForm::kReturnDone);
  passwordTextField_->setSecureTextEntry(true);
  textFieldArea_->addSubview(passwordTextField_);

  // Style 2 marks the secondary button and style 0 the main one, the same split as on the first
  // login view.
  registerButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 2, "用户注册");
  registerButton_->addTarget(this, [this](os::ui::Control*, unsigned) { userRegister(); },
                             os::ui::kControlEventTouchUpInside);
  addSubview(registerButton_);
  loginButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "登录");
  loginButton_->addTarget(this, [this](os::ui::Control*, unsigned) { login(); }, os::ui::kControlEventTouchUpInside);
  addSubview(loginButton_);
  // Created for both devices; the phone hides it and the tablet shows it.
  loginButtonsSeperatorView_ = os::ui::ImageView::make(KYResourceBundle::image("login_thirdparty_login_seperator.png"));
  addSubview(loginButtonsSeperatorView_);

  forgetPasswordButton_ = uiGenerator_->kyBlackTextPlanButtonWithFrame(Rect(), "忘记密码？");
  forgetPasswordButton_->addTarget(this, [this](os::ui::Control*, unsigned) { forgetPassword(); },
                                   os::ui::kControlEventTouchUpInside);
  retrieveTempAccountButton_ = uiGenerator_->kyBlackTextPlanButtonWithFrame(Rect(), "找回临时账号");
  retrieveTempAccountButton_->addTarget(this, [this](os::ui::Control*, unsigned) { retrieveTempAccount(); },
                                        os::ui::kControlEventTouchUpInside);
  // The two links are converted to plain view references, since the row takes a list of views.
  additionButtonsArea_ = KYPlainSegmentedView::plainSegmentedViewWithSubviews(
      {Ref<os::ui::View>(retrieveTempAccountButton_), Ref<os::ui::View>(forgetPasswordButton_)});
  addSubview(additionButtonsArea_);
}

void KYLoginExtView::setDelegate(KYLoginExtViewDelegate* delegate) {
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  // Works without a cast because the form's delegate type derives from the top bar's. Passing null
  // clears both.
  topBar_->setDelegate(delegate);
}

void KYLoginExtView::dismissKeyboard() {
  KYLoginForm::dismissKeyboard(accountTextField_.get(), passwordTextField_.get());
}

void KYLoginExtView::login() {
  // The keyboard closes even when no delegate is set.
  dismissKeyboard();
  // Both texts pass through the same trimming, the password too. Nothing is checked here, so empty
  // fields reach the delegate as well.
  if (KYLoginExtViewDelegate* d = delegate_.get())
    d->loginWithAccount(KYLoginForm::trimmed(accountTextField_.get()), KYLoginForm::trimmed(passwordTextField_.get()));
}

void KYLoginExtView::userRegister() {
  dismissKeyboard();
  if (KYLoginExtViewDelegate* d = delegate_.get()) d->toRegister();
}

void KYLoginExtView::forgetPassword() {
  dismissKeyboard();
  if (KYLoginExtViewDelegate* d = delegate_.get()) d->toForgetPassword();
}

void KYLoginExtView::retrieveTempAccount() {
  dismissKeyboard();
  if (KYLoginExtViewDelegate* d = delegate_.get()) d->toRetrieveTempAccount();
}

void KYLoginExtViewIphone::layoutWithInterfaceOrientation(int orientation) {
  KYLoginExtView::layoutWithInterfaceOrientation(orientation);
  // Not needed on the phone, where the buttons are stacked or stand only 12 points apart.
  loginButtonsSeperatorView_->setHidden(true);
  // In UIKit's numbering 3 and 4 are the two landscape orientations; any other value gets the
  // portrait layout.
  if (orientation == 3 || orientation == 4)
    layoutLandscape();
  else
    layoutPortrait();
  // Has to follow the branch above, which sets the form's size: the bar becomes 300 wide in
  // portrait and 446 in landscape.
  topBar_->setFrame(Rect(0, 0, bounds().size.width, 56));
  // Called after the bar has its new frame, so that it arranges its content for that width.
  topBar_->layoutWithInterfaceOrientation(orientation);
}

void KYLoginExtViewIphone::layoutPortrait() {
  setFrame(Rect(0, 0, 300, 446));
  textFieldArea_->setFrame(Rect(10, 70, 280, 100));
  // Each field is 40 high in its half of the 100 high area, with 5 points above and below: 5 to 45
  // and 55 to 95.
  accountTextField_->setFrame(Rect(10, 5, 260, 40));
  passwordTextField_->setFrame(Rect(10, 55, 260, 40));
  loginButton_->setFrame(Rect(10, 190, 280, 50));
  registerButton_->setFrame(Rect(10, 375, 280, 50));
  // Ends at 64 + 226 = 290, level with the login button's right edge. Two links of 110 leave 6
  // points over.
  additionButtonsArea_->setFrame(Rect(64, 250, 226, 18));
  sizeLinks(18);
}

void KYLoginExtViewIphone::layoutLandscape() {
  // The portrait size with its sides swapped.
  setFrame(Rect(0, 0, 446, 300));
  textFieldArea_->setFrame(Rect(10, 70, 426, 100));
  accountTextField_->setFrame(Rect(10, 5, 406, 40));
  passwordTextField_->setFrame(Rect(10, 55, 406, 40));
  // Register ends at 217 and login starts at 229; login ends at 436, as do the input area and the
  // links.
  loginButton_->setFrame(Rect(229, 190, 207, 50));
  registerButton_->setFrame(Rect(10, 190, 207, 50));
  additionButtonsArea_->setFrame(Rect(210, 260, 226, 18));
  sizeLinks(18);
}

void KYLoginExtViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYLoginExtView::layoutWithInterfaceOrientation(orientation);
  // One size for all orientations, so the orientation is only passed to the base.
  setFrame(Rect(0, 0, 650, 550));
  textFieldArea_->setFrame(Rect(20, 70, 612, 100));
  accountTextField_->setFrame(Rect(10, 5, 592, 40));
  passwordTextField_->setFrame(Rect(10, 55, 592, 40));
  loginButton_->setFrame(Rect(358, 205, 272, 50));
  registerButton_->setFrame(Rect(20, 205, 272, 50));
  loginButtonsSeperatorView_->setHidden(false);
  // Stands midway between the buttons: register ends at 292, login starts at 358, and the middle
  // is 325.
  loginButtonsSeperatorView_->setFrame(Rect(325, 205, 1, 50));
  additionButtonsArea_->setFrame(Rect(370, 270, 252, 32));
  // The links are 2 points lower than their 32 high row, while on the phone both are 18.
  sizeLinks(30);
}
