#pragma once
// The account login form: a top bar with a back button, the account and password fields in their
// two-line frame, the login and register buttons and the links to password recovery and to the
// recovery of a temporary account. It only hands taps to its delegate (after closing the
// keyboard); the phone's and the tablet's variant give the frames. Main thread only.
#include <string>

#include "REZuzIravurev/Screens/Login/KYLoginFormParts.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYButton.h"
#include "REZuzIravurev/UI/KYPlainSegmentedView.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

class KYLoginExtViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void toRegister() = 0;
  virtual void loginWithAccount(const std::string& account, const std::string& password) = 0;
  virtual void toForgetPassword() = 0;
  virtual void toRetrieveTempAccount() = 0;
};

class KYLoginExtView : public KYBaseView {
 public:
  // The tablet's or the phone's variant, laid out for the status bar.
  static os::Ref<KYLoginExtView> kyLoginExtView();
  KYLoginExtView();

  KYLoginExtViewDelegate* delegate() const { return delegate_.get(); }
  // Also the top bar's delegate, so that its back button reaches the page.
  void setDelegate(KYLoginExtViewDelegate* delegate);
  void dismissKeyboard();

  void login();
  void userRegister();
  void forgetPassword();
  void retrieveTempAccount();

  KYProTopBar* topBar() const { return topBar_.get(); }
  os::ui::ImageView* textFieldArea() const { return textFieldArea_.get(); }
  KYPlainSegmentedView* additionButtonsArea() const { return additionButtonsArea_.get(); }
  KYTextField* accountTextField() const { return accountTextField_.get(); }
  KYTextField* passwordTextField() const { return passwordTextField_.get(); }
  KYTypeButton* loginButton() const { return loginButton_.get(); }
  KYTypeButton* registerButton() const { return registerButton_.get(); }
  os::ui::ImageView* loginButtonsSeperatorView() const { return loginButtonsSeperatorView_.get(); }
  KYBlackTitlePlainButton* retrieveTempAccountButton() const { return retrieveTempAccountButton_.get(); }
  KYBlackTitlePlainButton* forgetPasswordButton() const { return forgetPasswordButton_.get(); }

 protected:
  // Each link's size (110 wide).
  void sizeLinks(double height);

  KYUIGenerator* uiGenerator_;
  os::ui::WeakPointer<KYLoginExtViewDelegate> delegate_;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::ImageView> textFieldArea_;
  os::Ref<KYPlainSegmentedView> additionButtonsArea_;
  os::Ref<KYTextField> accountTextField_, passwordTextField_;
  os::Ref<KYTypeButton> loginButton_, registerButton_;
  os::Ref<os::ui::ImageView> loginButtonsSeperatorView_;
  os::Ref<KYBlackTitlePlainButton> retrieveTempAccountButton_, forgetPasswordButton_;
};

class KYLoginExtViewIphone : public KYLoginExtView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
  void layoutPortrait();
  void layoutLandscape();
};

class KYLoginExtViewIpad : public KYLoginExtView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};
