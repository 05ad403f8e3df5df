#pragma once
// Turning a temporary account into a full one with a mobile number or an e-mail address. The
// account page takes the number or address and asks the account server whether it is free; a free
// number leads to the code page (the server has sent its first SMS code itself), where the code is
// checked, with a 60-second resend countdown; a free address leads straight on. The account-details
// page takes a nick name and a password, completes the account on the server and switches the
// session to a full account under the number or address, then returns to the user centre. A
// refusal shows its message and the page stays as it was; the back button leaves any page. Each
// page has a request manager of its own. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYRegisterView.h"
#include "REZuzIravurev/Screens/KYTokenViews.h"
#include "REZuzIravurev/UserCenter/KYPerfectBasicViewController.h"
#include "os/ui/GestureRecognizer.h"

// What the route pages answer a touch recogniser they are the delegate of: every touch but those
// on a button, which keeps its tap.
class KYPerfectRoutePageTouches : public os::ui::GestureRecognizerDelegate {
 public:
  bool gestureRecognizerShouldReceiveTouch(os::ui::GestureRecognizer& recognizer, const os::ui::Touch& touch) override;
};

class KYPerfectSendTokenViewController : public KYPerfectBasicViewController,
                                         public KYSendTokenViewDelegate,
                                         public KYPerfectRoutePageTouches {
 public:
  explicit KYPerfectSendTokenViewController(bool email) : isEmail_(email) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { sendTokenView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;
  // A pure insertion stops at 50 (address) or 11 (number) UTF-16 units; replacing and deleting pass.
  bool textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range, const std::string& text) override;

  void submitWithText(const std::string& text) override;
  // An SMS code to `number` on the mobile route (YES); nothing on the e-mail route (NO).
  bool sendCode(const std::string& number);
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  bool isEmail() const { return isEmail_; }
  const std::optional<std::string>& account() const { return account_; }
  KYSendTokenView* sendTokenView() const { return sendTokenView_.get(); }

 private:
  bool isEmail_;
  os::Ref<KYSendTokenView> sendTokenView_;
  std::optional<std::string> account_;
};

class KYPerfectInputTokenViewController : public KYPerfectBasicViewController,
                                          public KYInputTokenViewDelegate,
                                          public KYPerfectRoutePageTouches {
 public:
  KYPerfectInputTokenViewController(std::string account, bool email) : isEmail_(email), account_(std::move(account)) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { inputTokenView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  void submitWithToken(const std::string& token) override { checkToken(token); }
  void checkToken(const std::string& code);
  // A new SMS code and a new countdown, without waiting for the reply.
  void resendToken() override;
  void sendToken();
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  bool isEmail() const { return isEmail_; }
  const std::string& account() const { return account_; }
  KYInputTokenView* inputTokenView() const { return inputTokenView_.get(); }

 private:
  bool isEmail_;
  std::string account_;
  os::Ref<KYInputTokenView> inputTokenView_;
};

class KYPerfectAccountDetailViewController : public KYPerfectBasicViewController,
                                             public KYRegisterViewDelegate,
                                             public KYPerfectRoutePageTouches {
 public:
  KYPerfectAccountDetailViewController(std::string account, bool email)
      : isEmail_(email), account_(std::move(account)) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { perfectAccountDetailView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  // Return moves from the nick name to the password to the confirmation, which submits.
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  void submitWithNick(const std::string& nick, const std::string& password, const std::string& confirmPassword) override;
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;
  // The session becomes the full account `username` with `nickname` (login type 0).
  void updateInfo(const std::string& username, const std::string& nickname);
  // Back to the user centre: the navigation stack popped to its root.
  void backToUserCenter();

  bool isEmail() const { return isEmail_; }
  const std::string& account() const { return account_; }
  const std::optional<std::string>& nickname() const { return nickname_; }
  KYRegisterView* perfectAccountDetailView() const { return perfectAccountDetailView_.get(); }

 private:
  bool isEmail_;
  std::string account_;
  std::optional<std::string> nickname_;
  os::Ref<KYRegisterView> perfectAccountDetailView_;
};
