/*
 * Runs the older forum's thread list on top of the shared list page, with dataManagerDiscuzPosts_
 * as the table's source and the sender of its requests. The title drop-down and the right-hand
 * menu change what that manager loads or push another page with its current forum id. Answers come
 * back through loadingSuccess(), which also builds the drop-down once. The drop-down's order and
 * middleTouchDown() depend on each other: entry 0 is the main forum and the sub-forums follow in
 * arrayForum() order.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsViewController.h"

#include <vector>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzSearchPlusListViewControllers.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/NavigationController.h"

void KYDiscuzPostsViewController::viewDidLoad() {
  KYDiscuzListViewController::viewDidLoad();
  // The cast gives null when the page sits in another kind of navigation controller or in none;
  // the page's own orientation is used then.
  auto* box = dynamic_cast<KYOlderBoxController*>(navigationController());
  KYCookieStore::sharedCookieStore().setIsHorizontal(box ? box->isHorizontal() : isHorizontal());
  // The handler captures a plain pointer to the page, so the subscription is kept as a member and
  // belongs to the page.
  newPostObserver_ = os::NotificationCenter::defaultCenter().observe(
      kNewPostSuccessNotice, nullptr, [this](const os::Notification&) { sendNewPostSuccess(); });
  selectIndex_ = 0;
  dataManagerDiscuzPosts_ = KYDiscuzPostsDataManager::initWithUrl(KYForumEntryPoint());
  dataManagerDiscuzPosts_->setPageEveryNumber(20);
  setManager(dataManagerDiscuzPosts_, *dataManagerDiscuzPosts_);
  addTableView(dataManagerDiscuzPosts_.get(), 46, false);
  addRefreshView(true);
  const std::vector<std::string> entries = {"发新贴", "查看置顶", "我的资料"};
  topViewMain()->addRightButton(true, &entries);
  // Marks the page busy before setForum() gives the list its first content.
  lock_ = true;
  dataManagerDiscuzPosts_->setForum();
}

void KYDiscuzPostsViewController::viewDidAppear(bool animated) {
  // Calls the root class directly and so skips the list page's own override; calling the direct
  // base here would bring its box handling back.
  os::ui::ViewController::viewDidAppear(animated);
  const KYDiscuzOlderPages& pages = KYDiscuzOlderPages::shared();
  if (os::ui::NavigationController* box = navigationController(); box && pages.switchBar) pages.switchBar(*box, true);
}

void KYDiscuzPostsViewController::viewWillDisappear(bool animated) {
  const KYDiscuzOlderPages& pages = KYDiscuzOlderPages::shared();
  // The bar is an optional hook: without a navigation controller or without switchBar set, nothing
  // happens.
  if (os::ui::NavigationController* box = navigationController(); box && pages.switchBar) pages.switchBar(*box, false);
  os::ui::ViewController::viewWillDisappear(animated);
}

void KYDiscuzPostsViewController::rightTouchDown(os::ui::Button* entry) {
  os::ui::NavigationController* navigation = navigationController();
  if (!entry || !navigation) return;
  os::Ref<os::ui::ViewController> page;
  switch (entry->tag()) {
    case 0:
      // Without a newPost hook the page stays null and the tap does nothing. The new page gets the
      // forum id chosen at this moment.
      if (const KYDiscuzOlderPages& pages = KYDiscuzOlderPages::shared(); pages.newPost)
        page = pages.newPost(dataManagerDiscuzPosts_->stringFid());
      break;
    case 1:
      page = KYDiscuzTopPostsViewController::initWithFid(dataManagerDiscuzPosts_->stringFid());
      break;
    case 2:
      // Passing the login id makes it the own profile with its menu rows; without a login id the
      // page comes up without them.
      page = KYDiscuzPersonalViewController::initWithUid(ReZuzIravurev::loginUin());
      break;
    default:
      break;
  }
  if (page) navigation->pushViewController(page, true);
}

void KYDiscuzPostsViewController::middleTouchDown(int index) {
  // Choosing the current entry again is ignored, so it causes no reload.
  if (index == selectIndex_) return;
  selectIndex_ = index;
  if (index == 0) {
    dataManagerDiscuzPosts_->setForum();
    return;
  }
  // The drop-down has the main forum in front, so entry 3 reads arrayForum() element 2.
  auto* board = os::as<os::Dictionary>(dataManagerDiscuzPosts_->arrayForum()->at(static_cast<std::size_t>(index - 1)));
  if (!board) return;
  // The load is started without parameters, so type, page and forum id must be set on the manager
  // before it. Type 1 also keeps loadingSuccess() from taking the answer for the main forum's.
  dataManagerDiscuzPosts_->setType(1);
  dataManagerDiscuzPosts_->setPageIndex(1);
  dataManagerDiscuzPosts_->setStringFid(KYDiscuzGivenText(board->object("fid")));
  dataManagerDiscuzPosts_->startLoadWithDictionary(nullptr);
}

void KYDiscuzPostsViewController::sendNewPostSuccess() {
  // Type and forum id stay as they are, so the forum currently chosen is the one reloaded.
  dataManagerDiscuzPosts_->setPageIndex(1);
  dataManagerDiscuzPosts_->startLoadWithDictionary(nullptr);
  KYMessageTipView::showInTopWindowWithMessage(std::string("发帖成功"), 1);
}

void KYDiscuzPostsViewController::loadingSuccess(KYDiscuzBasicDataManager& manager, bool success,
                                                 const os::Ref<os::Dictionary>& result,
                                                 const std::optional<std::string>& error) {
  // Holds the page until this method ends, in case the inherited handling releases the last other
  // reference.
  os::Ref<os::Object> keep(this);
  KYDiscuzListViewController::loadingSuccess(manager, success, result, error);
  KYDiscuzPostsDataManager& posts = *dataManagerDiscuzPosts_;
  const os::Array& forums = *posts.arrayForum();
  // The drop-down is built only from a successful main forum answer (type 0) that lists
  // sub-forums, and hasMiddle() keeps later answers from adding it again.
  if (!success || posts.type() != 0 || forums.count() == 0 || topViewMain()->hasMiddle()) return;
  // Main forum first, then the sub-forums in order: with sub-forums A and B, B becomes entry 2,
  // which middleTouchDown() maps back to element 1.
  std::vector<std::string> entries = {posts.stringForumName().value_or("")};
  for (const os::Ref<os::Object>& forum : forums) entries.push_back(os::textOf(os::as<os::Dictionary>(forum)->object("name")));
  topViewMain()->setTitle(posts.stringForumName().value_or(""));
  topViewMain()->addMiddleInfo(&entries);
}

void KYDiscuzPostsViewController::showListError(const std::string& text) {
  KYMessageTipView::showInTopWindowWithMessage(text, 2);
}

bool KYDiscuzPostsViewController::mayRefresh(os::ui::PullRefreshView*) {
  if (KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable) return true;
  // The page may be gone before the delay ends, so the timer holds it weakly and does nothing
  // then. The pull is closed only after this call has refused it.
  os::Weak<os::Object> self(this);
  os::RunLoop::main().after(kOfflineResetDelay, [self] {
    if (os::Ref<os::Object> alive = self.lock()) static_cast<KYDiscuzPostsViewController*>(alive.get())->resetRefreshTableOffset();
  });
  return false;
}
