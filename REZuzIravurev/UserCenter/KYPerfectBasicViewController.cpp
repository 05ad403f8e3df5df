/*
 * Gives the upgrade pages their request manager, their navigation and overlay helpers, and the
 * last step that turns the session into a full account. The manager first exists after
 * viewDidLoad, so a subclass calls the base version before it sends anything.
 */
#include "REZuzIravurev/UserCenter/KYPerfectBasicViewController.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"

KYPerfectBasicViewController::~KYPerfectBasicViewController() {
  // The manager is absent if the view never loaded, and may outlive the page if someone else holds
  // it, hence the test and the cleared delegate.
  if (mainDataManager_) mainDataManager_->setDelegate(nullptr);
  perfectView_ = nullptr;
}

void KYPerfectBasicViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  mainDataManager_ = KYMYSettingDataManager::make();
  mainDataManager_->setDelegate(this);
}

void KYPerfectBasicViewController::push(const os::Ref<os::ui::ViewController>& page) {
  if (os::ui::NavigationController* navigation = navigationController()) navigation->pushViewController(page, true);
}

void KYPerfectBasicViewController::showOverlay() {
  if (isViewLoaded()) os::ui::ProgressOverlay::showOn(view(), true);
}

void KYPerfectBasicViewController::hideOverlays() {
  if (isViewLoaded()) os::ui::ProgressOverlay::hideAllOn(view(), true);
}

void KYPerfectBasicViewController::completeSession(int loginType, const std::optional<std::string>& userName,
                                                   const std::string& nickname) {
  ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
  ReZuzIravurev::setCurrentLoginType(loginType);
  if (userName) ReZuzIravurev::setUserName(*userName);
  ReZuzIravurev::setNickname(nickname);
  // Comes after the setters, so the rewritten entry has the new values, and before the notices, so
  // their listeners find the session complete.
  ReZuzIravurev::defaultPlatform().updateAccountList();
  os::NotificationCenter& centre = os::NotificationCenter::defaultCenter();
  for (const char* name : {KYUserPerfectSuccessNotice, kKyCPUserImproveAccount}) {
    os::Notification notice;
    notice.name = name;
    notice.object = nlohmann::ordered_json{{"result", "1"}};
    centre.post(notice);
  }
}
