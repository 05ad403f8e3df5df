/*
 * Fills the slots through which the older forum pages open one another, so that callers need only
 * the slot table and not the page classes. Each slot holds a function that makes a fresh page when
 * called, and filling a slot again replaces what it held.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"

#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalViewController.h"
#include "REZuzIravurev/Forum/Older/KYDisuzThreadViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsViewController.h"
#include "REZuzIravurev/UserCenter/Older/KYSettingMainViewController.h"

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

void KYDiscuzOlderPages::install() {
  installThreadPages();
  KYDiscuzNewPostViewController::install();
  KYSettingMainViewController::pages().forum = [] { return os::Ref<os::ui::ViewController>(KYDiscuzPostsViewController::init()); };
  // The box is only known as a navigation controller, so a different kind of window, or one
  // without a bar, is left alone.
  shared().switchBar = [](os::ui::NavigationController& box, bool shown) {
    if (auto* window = dynamic_cast<KYSettingMainViewController*>(&box))
      if (KYSwitchBarView* bar = window->swithchBarMain()) bar->setHidden(!shown);
  };
}
