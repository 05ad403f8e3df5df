#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"

#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalViewController.h"
#include "REZuzIravurev/Forum/Older/KYDisuzThreadViewController.h"

KYDiscuzOlderPages& KYDiscuzOlderPages::shared() {
  static KYDiscuzOlderPages pages;
  return pages;
}

void KYDiscuzOlderPages::installThreadPages() {
  shared().thread = [](const os::Ref<os::Dictionary>& thread, const std::string& name) -> os::Ref<os::ui::ViewController> {
    return KYDisuzThreadViewController::initWithDictionary(thread, name);
  };
  KYDisuzThreadViewController::personalPage() = [](const std::optional<std::string>& uid) -> os::Ref<os::ui::ViewController> {
    return KYDiscuzPersonalViewController::initWithUid(uid);
  };
}
