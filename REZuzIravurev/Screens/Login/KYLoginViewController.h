#pragma once
// The first page of every login, root of a screen container without its dismiss button: the
// remembered accounts (log in with one, delete one) or, with none, the first login (quick start
// with a temporary account and its recovery picture, or the account login form), and the outside
// accounts. Main thread only.
#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/Login/KYAccountListLoginView.h"
#include "REZuzIravurev/Screens/Login/KYFirstLoginView.h"
#include "REZuzIravurev/Screens/Login/KYRestoreImageManager.h"
#include "os/ui/AlertView.h"

class KYLoginViewController : public KYBaseViewController,
                              public KYAccountListLoginViewDelegate,
                              public KYFirstLoginViewDelegate,
                              public os::ui::AlertViewDelegate,
                              public KYRestoreImageSaveTarget {
 public:
  static constexpr double kFreezeSeconds = 1.9;

  // Keeps its own copy of the list (none or empty: the first login).
  explicit KYLoginViewController(const os::Ref<os::Array>& nickNames);

  const os::Ref<os::Array>& nickNames() const { return nickNames_; }
  bool isRecoveryMode() const { return isRecoveryMode_; }
  KYAccountListLoginView* accountListLoginView() const { return accountListLoginView_; }
  KYFirstLoginView* firstLoginView() const { return firstLoginView_; }
  const os::Ref<os::Dictionary>& guestUserInfo() const { return guestUserInfo_; }

  void loadView() override;
  void viewDidLoad() override;
  void deviceOrientationDidChange() override;

  // ---- the views' delegate ----
  void loginWithAccount(const os::Ref<os::Dictionary>& account) override;
  void loginViewDidDeleteAccount(const os::Ref<os::Dictionary>& account, int index) override;
  void loginFast() override;
  void loginWithTarvo() override;
  void loginWithQQ() override { presentOutsideLogin(1); }
  void loginWithSina() override { presentOutsideLogin(2); }
  void loginWithKyrano() override { presentOutsideLogin(3); }
  void loginDismissButtonTapped() override;

  // ---- the login manager's callbacks ----
  void handleAuth(const os::Ref<os::Dictionary>& result, const os::Ref<os::Dictionary>& userInfo);
  void guestLoginGuide(const os::Ref<os::Dictionary>& result);

  void reAuth(const std::string& userName, int type);
  void loginFastWithRecoveryMode(bool recoveryMode);
  void switchToFirstLoginView();
  void saveRestoreImage();
  void guestLoginCallBack();
  void ifComplete();

  void alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) override;
  void savedPhotoImage(const os::Ref<os::ui::Image>& image, const os::Ref<os::Error>& error) override;

  static void registerRuntimeClass();

 private:
  // The outside-account page of the type, presented over the game's controller.
  void presentOutsideLogin(int type);
  // Adds the view centred in the page, with the close button shown only when the facade says so.
  void placeEntryView(KYBaseView* entry, KYButton* dismissButton);

  os::Ref<os::Array> nickNames_;
  bool madeWithList_ = false;
  bool isRecoveryMode_ = false;
  KYAccountListLoginView* accountListLoginView_ = nullptr;  // the page's view owns them
  KYFirstLoginView* firstLoginView_ = nullptr;
  os::Ref<os::Dictionary> guestUserInfo_ = os::Dictionary::make();
};
