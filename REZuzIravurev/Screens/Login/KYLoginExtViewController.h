#pragma once
// The page for logging in with an account of the platform: the account login form, the login
// through the login manager (which closes the container once the login completes), the expired-
// login hint, and the ways on to registration, password reset and temporary-account recovery.
// Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtView.h"

class KYLoginExtViewController : public KYBaseViewController, public KYLoginExtViewDelegate {
 public:
  KYLoginExtViewController();

  const std::optional<std::string>& account() const { return account_; }
  void setAccount(std::optional<std::string> account) { account_ = std::move(account); }
  KYLoginExtView* loginExtView() const { return loginExtView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void deviceOrientationDidChange() override;

  void loginWithAccount(const std::string& account, const std::string& password) override;
  // The first page of the registration, of the password reset.
  void toRegister() override;
  void toForgetPassword() override;
  void toRetrieveTempAccount() override;
  void kyTopBarButtonDidTapped(int index) override;
  void back();

  bool textFieldShouldReturn(os::ui::TextField* field) override;
  // Text holding "&", "=" or "?" is refused in either field.
  bool textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range,
                                       const std::string& replacement) override;

  // The page's runtime class, which the login manager calls back by name.
  static void registerRuntimeClass();

 private:
  std::optional<std::string> account_;
  std::string password_;  // the last attempt's; never shown or logged
  KYLoginExtView* loginExtView_ = nullptr;  // the page's view owns it
};

// The expired-login hint every login page gives when it appears: the overlays of the first window
// and of `view` come down, "本次登录失效，请重新登录" shows on `view`, and the flag is cleared.
void KYShowExpiredLoginHint(os::ui::View* view);
