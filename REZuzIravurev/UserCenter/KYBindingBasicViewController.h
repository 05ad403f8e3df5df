#pragma once
// The base of the account-setting pages (binding a phone or an e-mail address, the nick name, the
// password): each works on its own copy of the manager it was created with and is that copy's
// delegate, so it hears only its own requests while the account information stays one shared
// dictionary. `lock` is set while one of the page's requests is in flight. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"

class KYBindingBasicViewController : public KYBaseViewController, public KYMYSettingDataManagerDelegate {
 public:
  // Stores a copy of `manager` (or a new manager) with the page as its delegate, and the two
  // numbers the creator names.
  KYBindingBasicViewController(KYMYSettingDataManager* manager, int type, int status);

  KYMYSettingDataManager* mainDataManager() const { return mainDataManager_.get(); }
  int theKyLoadingType() const { return theKyLoadingType_; }
  int theKyBingingStatus() const { return theKyBingingStatus_; }
  bool lock() const { return lock_; }

  // A text of the shared account dictionary ("" when missing or null).
  std::string accountText(const std::string& key) const;
  // The progress overlay of the page's view.
  void showOverlay();
  void hideOverlays();

 protected:
  ~KYBindingBasicViewController() override;
  // Pushes `page` onto the container's navigation stack, animated.
  void push(const os::Ref<os::ui::ViewController>& page);

  os::Ref<KYMYSettingDataManager> mainDataManager_;
  int theKyLoadingType_;
  int theKyBingingStatus_;
  bool lock_ = false;
};
