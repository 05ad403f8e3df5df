#pragma once
// What the registration and the password reset share of their first two pages. The address page
// shows the code-sending form under its title, hands the return key to the form's button, keeps
// its field within 50 UTF-16 units (KYCodeFlow), and asks the account-settings data manager
// whether an address is taken. The code page shows the code-input form under its title with the
// tips label naming the destination, starts the 60-second resend countdown, hears every code
// check's reply while its view is loaded, and checks a code by the destination's kind. Both pop
// on the top bar's back button and lay their form out again when the orientation changes.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYTokenViews.h"
#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"
#include "os/foundation/NotificationCenter.h"

namespace os {
struct Notification;
}

class KYAddressPage : public KYBaseViewController, public KYSendTokenViewDelegate, public KYMYSettingDataManagerDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { sendTokenView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;

  // The loading overlay on the page, then POST m/checkUsername through the data manager (made on
  // first use with the page as its delegate).
  void checkUsername(const std::string& text);
  bool textFieldShouldReturn(os::ui::TextField* field) override;
  bool textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range, const std::string& text) override;

  KYMYSettingDataManager* mySettingDataManager() const { return mySettingDataManager_.get(); }

 protected:
  explicit KYAddressPage(std::string title) : title_(std::move(title)) {}
  ~KYAddressPage() override;
  void hideLoading();

  os::Ref<KYSendTokenView> sendTokenView_;

 private:
  std::string title_;
  os::Ref<KYMYSettingDataManager> mySettingDataManager_;
};

class KYCodePage : public KYBaseViewController, public KYInputTokenViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override;
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;

  // An e-mail address is checked by its own road, anything else as a phone number.
  void checkCode(const std::string& code, const std::string& destination);
  virtual void checkEnd(const os::Notification& notification) = 0;
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  const std::string& destination() const { return destination_; }
  KYInputTokenView* inputTokenView() const { return inputTokenView_.get(); }

 protected:
  KYCodePage(std::string title, std::string destination)
      : title_(std::move(title)), destination_(std::move(destination)) {}
  void restartCountDown();

  std::string title_;
  std::string destination_;
  os::Ref<KYInputTokenView> inputTokenView_;

 private:
  os::Subscription checkObserver_;
};
