#pragma once
// The older my-account page, the personal tab of the older settings window: it loads the account
// information once, shows it in its KYMyAccountView, and opens the account settings (title bar's
// left button, usable only after a successful load), the orders, or the account manager.
// Opened after an upgrade (`initWithType` YES), the loaded account completes the session: a full
// account of the platform's own type named by its e-mail address or else its phone number.
// Main thread only.
#include "REZuzIravurev/UserCenter/KYMYAccountDataManager.h"
#include "REZuzIravurev/UserCenter/Older/KYMyAccountView.h"
#include "os/ui/ViewController.h"

class KYMYAccountViewController : public os::ui::ViewController,
                                  public KYMyAccountViewDelegate,
                                  public KYMYAccountDataManagerDelegate {
 public:
  // The box widths of the older window: the portrait box, and the landscape one otherwise.
  static constexpr double kPortraitWidth = 302;

  KYMYAccountViewController() = default;
  // `type`: the page was opened after an upgrade.
  static os::Ref<KYMYAccountViewController> initWithType(bool type);
  ~KYMYAccountViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotate() override { return false; }

  // The loader's callback.
  void loadingEndSuccess(bool success) override;
  // The session becomes the full account {nickname, username} of the platform's own type.
  void updateInfo(const os::Ref<os::Dictionary>& info);
  // The strip of the account's games.
  void setScrollView();
  // The buttons' landscape places when the orders are shown.
  void setForHorizontalScreen();

  // ---- actions ----
  bool answersLeftTouchDown() const override { return true; }
  bool answersRightTouchDown() const override { return true; }
  bool answersQuitTouchDown() const override { return true; }
  bool answersCheckAccount() const override { return true; }
  // The account settings on the loaded account dictionary.
  void leftTouchDown(os::ui::Control*) override;
  // Asks the window to close.
  void rightTouchDown(os::ui::Control*) override;
  // The account manager, then the window closes.
  void quitTouchDown(os::ui::Control*) override;
  void checkAccount(os::ui::Control*) override { jumpOrderView(); }
  void jumpOrderView();

  bool theType() const { return theType_; }
  KYMYAccountDataManager* dataManagerAccount() const { return dataManagerAccount_.get(); }
  KYMyAccountView* accountView() const { return accountView_.get(); }
  // How many entries of "user_games" the strip has compared to find the games' places, in all.
  long gamePositionComparisons() const { return gamePositionComparisons_; }

 private:
  void showAvatar(const os::Dictionary& account);

  bool theType_ = false;
  os::Ref<KYMYAccountDataManager> dataManagerAccount_;
  os::Ref<KYMyAccountView> accountView_;
  long gamePositionComparisons_ = 0;
};
