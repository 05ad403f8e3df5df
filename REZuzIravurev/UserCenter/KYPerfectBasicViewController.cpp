#include "REZuzIravurev/UserCenter/KYPerfectBasicViewController.h"

#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"

KYPerfectBasicViewController::~KYPerfectBasicViewController() {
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
