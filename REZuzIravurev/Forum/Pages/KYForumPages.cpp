/*
 * Fills the user centre's shared table of page makers with functions that build the forum's pages.
 * They capture nothing, so the table can hold them for the life of the process, and a page is
 * built when its entry is called, not during install.
 */
#include "REZuzIravurev/Forum/Pages/KYForumPages.h"

#include "REZuzIravurev/Forum/Pages/KYBBSInfoListViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSNewPostViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSSearchViewController.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"

void KYForumPages::install() {
  // Taken by reference: a copy would leave the shared table empty.
  KYUserCenterViewController::Pages& pages = KYUserCenterViewController::pages();
  pages.postDetail = [](const os::Ref<os::Dictionary>& thread, const std::string& title) -> os::Ref<os::ui::ViewController> {
    return KYBBSPostDetailViewController::initWithDictionary(thread, title);
  };
  pages.newPost = [](const std::string& fid) -> os::Ref<os::ui::ViewController> {
    return KYBBSNewPostViewController::initWithFid(fid);
  };
  // The stated return type turns the concrete page into the base type.
  pages.forumProfile = []() -> os::Ref<os::ui::ViewController> { return os::make<KYBBSInfoViewController>(); };
  pages.infoList = [](int type) -> os::Ref<os::ui::ViewController> {
    return KYBBSInfoListViewController::initWithDatasourceType(type);
  };
  pages.search = [](int type) -> os::Ref<os::ui::ViewController> {
    return KYBBSSearchViewController::initWithDatasourceType(type);
  };
}
