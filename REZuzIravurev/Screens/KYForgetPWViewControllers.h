#pragma once
// The reset of a forgotten password, three pages pushed from the account login page: the first
// takes the e-mail address or phone number of the account, checks that an account has it and
// sends a code; the second takes and checks the code; the third takes the new password twice,
// resets it and, once the player has read the done alert, returns to the account login page with
// the account filled in. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYCodePages.h"
#include "REZuzIravurev/Screens/KYResetPasswordView.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/AlertView.h"

namespace os {
struct Notification;
}

class KYForgetPWSendTokenViewController : public KYAddressPage {
 public:
  KYForgetPWSendTokenViewController() : KYAddressPage("忘记密码") {}

  void submitWithText(const std::string& text) override;
  // Whether a code request went out; it did for an e-mail address or a phone number, which then
  // becomes the destination.
  bool sendCode(const std::string& text);
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  const std::optional<std::string>& account() const { return account_; }
  const std::optional<std::string>& destination() const { return destination_; }
  KYSendTokenView* forgetPasswordView() const { return sendTokenView_.get(); }

 private:
  std::optional<std::string> account_, destination_;
  bool lock_ = false;
};

// While a check is pending (from the submission until its reply) the page takes no other
// submission; a request that fails in transport, which the login manager reports as a failed
// login, frees it again, as does the page's appearing again.
class KYForgetPWInputTokenViewController : public KYCodePage {
 public:
  explicit KYForgetPWInputTokenViewController(std::string destination);

  void viewWillAppear(bool animated) override;
  void submitWithToken(const std::string& token) override;
  void resendToken() override;
  bool sendCode(const std::string& destination);
  void checkEnd(const os::Notification& notification) override;

  bool isLocked() const { return lock_; }

 private:
  bool lock_ = false;
  os::Subscription failureObserver_;
};

class KYForgetPWResetPasswordViewController : public KYBaseViewController,
                                              public KYResetPasswordViewDelegate,
                                              public os::ui::AlertViewDelegate {
 public:
  explicit KYForgetPWResetPasswordViewController(std::string destination) : destination_(std::move(destination)) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { resetPasswordView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;

  void submitWithPassword(const std::string& password, const std::string& confirmPassword) override;
  void resetPassword(const std::string& password);
  void resetPasswordEnd(const os::Notification& notification);
  void alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  const std::string& destination() const { return destination_; }
  KYResetPasswordView* resetPasswordView() const { return resetPasswordView_.get(); }

 private:
  std::string destination_;
  os::Ref<KYResetPasswordView> resetPasswordView_;
  os::Subscription resetObserver_;
};
