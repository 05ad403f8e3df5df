#pragma once
// Registration, three pages pushed one after another from the account login page: the first
// takes an e-mail address or phone number, checks that no account has it yet and sends a code to
// it; the second takes the code and checks it; the third takes a nick name and the password twice,
// registers the account under the address or number and logs in with it, which closes the screen
// container. A failed check, send or registration shows its message and the page stays; the back
// button returns one page at a time. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYCodePages.h"
#include "REZuzIravurev/Screens/KYRegisterView.h"
#include "os/foundation/NotificationCenter.h"

namespace os {
struct Notification;
}

class KYRegisterSendTokenViewController : public KYAddressPage {
 public:
  KYRegisterSendTokenViewController() : KYAddressPage("注册账号") {}

  void viewDidLoad() override;
  void submitWithText(const std::string& text) override;
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  const std::optional<std::string>& destination() const { return destination_; }
  KYSendTokenView* registerSendTokenView() const { return sendTokenView_.get(); }

 private:
  std::optional<std::string> destination_;
};

class KYRegisterInputTokenViewController : public KYCodePage {
 public:
  explicit KYRegisterInputTokenViewController(std::string destination)
      : KYCodePage("注册账号", std::move(destination)) {}

  void submitWithToken(const std::string& token) override;
  void resendToken() override;
  // Whether a code request went out (an e-mail address or a phone number).
  bool sendCode(const std::string& destination);
  void checkEnd(const os::Notification& notification) override;
};

class KYRegisterViewController : public KYBaseViewController, public KYRegisterViewDelegate {
 public:
  explicit KYRegisterViewController(std::string destination);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { registerView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;

  void submitWithNick(const std::string& nick, const std::string& password, const std::string& confirmPassword) override;
  void kyRegister();
  void registerEnd(const os::Notification& notification);
  bool textFieldShouldReturn(os::ui::TextField* field) override;
  bool textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range, const std::string& text) override;

  const std::string& destination() const { return destination_; }
  const std::optional<std::string>& nickName() const { return nickName_; }
  KYRegisterView* registerView() const { return registerView_.get(); }

 private:
  std::string destination_;
  std::optional<std::string> nickName_, password_;
  os::Ref<KYRegisterView> registerView_;
  os::Subscription registerObserver_;
};
