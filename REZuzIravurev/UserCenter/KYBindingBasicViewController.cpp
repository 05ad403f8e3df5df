/*
 * Gives the account-setting pages a private manager copy to send requests through, and shared
 * helpers that quietly do nothing while the page has no view, account data or navigation stack.
 */
#include "REZuzIravurev/UserCenter/KYBindingBasicViewController.h"

#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/values/ValueConversion.h"

KYBindingBasicViewController::KYBindingBasicViewController(KYMYSettingDataManager* manager, int type, int status)
    : mainDataManager_(manager ? manager->copy() : KYMYSettingDataManager::make()),
      theKyLoadingType_(type),
      theKyBingingStatus_(status) {
  mainDataManager_->setDelegate(this);
}

// The manager copy points back at the page, so the link is cut here before the page is gone.
KYBindingBasicViewController::~KYBindingBasicViewController() { mainDataManager_->setDelegate(nullptr); }

std::string KYBindingBasicViewController::accountText(const std::string& key) const {
  const os::Ref<os::Dictionary>& info = mainDataManager_->accountInfoDict();
  if (!info) return "";
  // A null object becomes an empty reference first, so it takes the same path as a missing key.
  os::Ref<os::Object> value = NSNullToNil(info->object(key));
  return value ? os::textOf(value) : std::string();
}

void KYBindingBasicViewController::showOverlay() {
  if (isViewLoaded()) os::ui::ProgressOverlay::showOn(view(), true);
}

void KYBindingBasicViewController::hideOverlays() {
  if (isViewLoaded()) os::ui::ProgressOverlay::hideAllOn(view(), true);
}

void KYBindingBasicViewController::push(const os::Ref<os::ui::ViewController>& page) {
  if (os::ui::NavigationController* navigation = navigationController()) navigation->pushViewController(page, true);
}
