/*
 * Drives the user centre: it keeps the current tab and account type, asks its data managers for
 * threads, account and orders, and puts their answers on the views. Choosing a tab runs
 * setUserCenterType, which loads only with a network and a forum Cookie. The thread list is loaded
 * by setForum the first time and by sendPostListRequest for one board, and both end in
 * loadingSuccess. The isLoading flags mark loads under way, and bbsRefreshType_ tells a refresh
 * (0) from a further page (1). Delayed work holds the controller weakly and stops if it is gone.
 */
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"

#include <cstdio>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYForumLoginAttempt.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UserCenter/KYMyOrdersViewController.h"
#include "REZuzIravurev/UserCenter/KYUserCenterSetting.h"
#include "REZuzIravurev/Utility/KYSDKGlobal.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/GlobalQueue.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/AlertView.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/FramePresenter.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"

using os::Ref;
using Status = os::net::Reachability::Status;

namespace {

constexpr const char kDefaultAvatar[] = "bbs_avatar_default.png";
constexpr const char kDefaultGameImage[] = "bbs_mygame_default.png";
constexpr double kPullDelay = 0.3;
// A negative offset moves the content down, so the table stands as if pulled by 75 points;
// bbsTableViewHeaderRefresh uses it to imitate a pull.
constexpr double kPulledDownOffset = -75;

bool centreHasNetwork() { return KYUtil::currentNetworkStatus() != Status::NotReachable; }

// The user's forum profile from the session store, only with a forum session: without one the
// forum has no profile to give, and asking a forum that did not answer the login would wait its
// time-out a second time.
Ref<KYDiscuzPersonalStore> centreForumProfile() {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  return store.getCookie() ? store.getStore() : nullptr;
}

// The text of a notice's userInfo entry, none when it is missing or no text.
std::optional<std::string> noticeText(const os::Notification& notice, const char* key) {
  if (!notice.userInfo.is_object()) return std::nullopt;
  auto it = notice.userInfo.find(key);
  if (it == notice.userInfo.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// One table for all controllers, made at first use. An entry may be unset, so test it before
// calling it, as the code below does.
KYUserCenterViewController::Pages& KYUserCenterViewController::pages() {
  static Pages table;
  return table;
}

KYUserCenterViewController::KYUserCenterViewController() : forumOpening_(KYForumLoginAttempt::beginOpening()) {
  bbsDataManager_ = KYBBSPostListDataManager::initWithUrl(KYForumEntryPoint());
  bbsDataManager_->setDelegate(static_cast<KYBBSBaseDataManagerDelegate*>(this));
  bbsDataManager_->setPageEveryNumber(20);
  userDataManager_ = KYMYAccountDataManager::make();
  userDataManager_->setDelegate(this);
  // With the setting off the orders manager stays null, so every use of it has to test for that.
  if (KYShouldLoadMyOrders()) {
    myOrdersDataManager_ = KYMyOrdersDataManager::make();
    myOrdersDataManager_->setDelegate(this);
  }
  os::NotificationCenter& centre = os::NotificationCenter::defaultCenter();
  notices_.add(centre.observe(KYUserAvatarImageChangedNotice, nullptr, [this](const os::Notification& n) { userAvatarImageChanged(n); }));
  notices_.add(centre.observe(KYUserNicknameChangeNotice, nullptr, [this](const os::Notification& n) { userNicknameChanged(n); }));
  notices_.add(centre.observe(KYUserPerfectSuccessNotice, nullptr, [this](const os::Notification& n) { tempAccountImproved(n); }));
  notices_.add(centre.observe(KYUserBindingMobileSuccessNotice, nullptr, [this](const os::Notification& n) { userMobileChanged(n); }));
  notices_.add(centre.observe(KYUserBindingEmailSuccessNotice, nullptr, [this](const os::Notification& n) { userEmailChanged(n); }));
  notices_.add(centre.observe(os::ui::kDidChangeStatusBarOrientationNotification, nullptr,
                              [this](const os::Notification&) { deviceOrientationDidChange(); }));
}

KYUserCenterViewController::KYUserCenterViewController(int userCenterType) : KYUserCenterViewController() {
  // The default constructor has already run here, with its managers and notices set up. The
  // account type is a copy taken now; tempAccountImproved renews it when a guest account becomes a
  // full one.
  userCenterType_ = userCenterType;
  userType_ = ReZuzIravurev::getCurrentLoginType();
}

Ref<KYUserCenterViewController> KYUserCenterViewController::initWithBBSService(bool service) {
  Ref<KYUserCenterViewController> page = os::make<KYUserCenterViewController>(kForumTab);
  // Both flags have to be set before the boards arrive, because loadingSuccess and
  // fetchDefaultMenuIndex then choose the board by them.
  page->isBBSService_ = service;
  page->bbsDataManager_->setIsService(service);
  return page;
}

KYUserCenterViewController::~KYUserCenterViewController() {
  // The notice handlers capture a bare this, so they end first. The managers lose their delegate
  // next, so that an answer still on its way can't call a destroyed controller.
  notices_ = os::Subscriptions();
  bbsDataManager_->setDelegate(nullptr);
  userDataManager_->setDelegate(nullptr);
  if (myOrdersDataManager_) myOrdersDataManager_->setDelegate(nullptr);
}

// ---- the page ----

void KYUserCenterViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  Ref<KYBBSView> frameView = KYBBSView::kyBBSView();
  bbsView_ = frameView.get();
  frameView->setDelegate(this);
  // The rows come straight from the post manager; the controller only has to call reloadData when
  // they change.
  frameView->postListView()->tableView()->setDataSource(bbsDataManager_.get());
  view()->addSubview(frameView);
  // Until now a call could only store the type, for want of a view; this one selects the tab and
  // starts its load.
  setUserCenterType(userCenterType_);
  // Shows an account that was loaded before there was a page to put it on.
  if (userInfo_) setUserInfo();
}

void KYUserCenterViewController::viewWillAppear(bool animated) {
  KYBaseViewController::viewWillAppear(animated);
  if (!KYBBSBaseDataManager::needRefresh()) return;
  // Cleared before the tests below, so one request for a refresh counts for one appearance, even
  // if the tab, the network or a running load prevents it.
  KYBBSBaseDataManager::setNeedRefresh(false);
  if (KYUtil::netWorkCheck() == Status::NotReachable || isLoadingPostList_ || userCenterType_ != kForumTab) return;
  isLoadingPostList_ = true;
  fetchPostListData();
  if (KYPostListView* list = postList()) os::ui::ProgressOverlay::showOn(list, false);
}

void KYUserCenterViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (bbsView_) bbsView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

// ---- tabs ----

void KYUserCenterViewController::setUserCenterType(int type) {
  userCenterType_ = type;
  // Before viewDidLoad only the type is kept; viewDidLoad calls again for the rest.
  if (!bbsView_) return;
  bbsView_->setSideBarIndex(type);
  personalPage()->setUserType(userType_);
  // Offline no answer will come to end a load, so the overlays go, the personal page gets its
  // placeholders and the flags are cleared, which lets a later choice of the tab load again.
  if (!centreHasNetwork()) {
    os::ui::ProgressOverlay::hideAllOn(postList(), false);
    os::ui::ProgressOverlay::hideAllOn(personalPage(), false);
    putPersonalPlaceholders();
    isLoadingUserInfo_ = isLoadingMyOrders_ = isLoadingPostList_ = false;
    return;
  }
  if (!loginBBSIfNeeded()) return;
  if (type == kForumTab) {
    // Boards already held mean that the first load has succeeded, so coming back to the tab keeps
    // the threads as they are.
    if (bbsTopBarMenuInfo_ || isLoadingPostList_) return;
    bbsUserInfo_ = centreForumProfile();
    isLoadingPostList_ = true;
    os::ui::ProgressOverlay::showOn(postList(), false);
    // Marks a refresh, so that the end of the load also ends the header's loading state.
    bbsRefreshType_ = 0;
    bbsDataManager_->setForum();
  } else if (type == kPersonalPage) {
    bbsUserInfo_ = centreForumProfile();
    // A held answer prevents a second load and the flag prevents one beside a load still running.
    // The orders below follow the same rule.
    if (!userDataManager_->theMainDictionary() && !isLoadingUserInfo_) {
      isLoadingUserInfo_ = true;
      userDataManager_->startLoading();
    }
    if (myOrdersDataManager_ && !myOrdersDataManager_->arrayMain() && !isLoadingMyOrders_) {
      isLoadingMyOrders_ = true;
      myOrdersDataManager_->startLoading();
    }
  }
}

void KYUserCenterViewController::putPersonalPlaceholders() {
  KYPersonalSettingView* page = personalPage();
  page->setupAvatarImage(KYResourceBundle::image(kDefaultAvatar));
  page->setUserName(std::string());
  // The default icon goes in as a list of one, because an empty list would keep the icons held.
  // setupMyGameImage then lays out what was stored, so it must come second.
  page->setMyGameImages({KYResourceBundle::image(kDefaultGameImage)});
  page->setupMyGameImage();
}

void KYUserCenterViewController::sideBarButtonDidTouchDown(int index) {
  bbsView_->setSideBarIndex(index);
  // The index is read back from the view, so the tab that loads is the one the side bar really
  // shows.
  setUserCenterType(bbsView_->sideBarIndex());
}

bool KYUserCenterViewController::loginBBSIfNeeded() {
  if (KYCookieStore::sharedCookieStore().getCookie()) return true;
  // One attempt per opening: once one has left no Cookie, its answer stands without a wait.
  bool attempted = false;
  // The callback writes a local variable by reference, so it has to run inside this call. It runs
  // only when the forum is really asked, which tells a fresh refusal from one already known.
  const bool accepted = KYForumLoginAttempt::requestForCookie([this, &attempted] {
    attempted = true;
    showLoadingAnimated(false);
    // The main thread waits for the forum next: the overlay is on the screen before that.
    os::ui::FramePresenter::drawNow();
  });
  // The loading sign was put up only by the callback, so it is taken down only after an attempt.
  if (attempted) KYMessageTipView::hideOnTopWindowLoading();
  if (accepted) return true;
  if (!attempted) return false;  // the refusal has been handled when it came
  // Reached only by a refusal that has just come: the token is marked invalid, the centre is told
  // to close and the platform login is called. Later calls with the same refusal return above and
  // don't repeat this.
  KYSDKGlobal::sharedInstance().setIsTokenInvalid(true);
  // From the main queue: the first login runs while the page's container is still being built,
  // before it is shown and listens for the notice.
  os::RunLoop::main().post([] { os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice); });
  ReZuzIravurev::defaultPlatform().KyLoginEx(0);
  return false;
}

// ---- the post list ----

void KYUserCenterViewController::endPostListLoad() {
  // The common end for the early exits of loadingSuccess. Only a refresh has set the header
  // loading, so a further page leaves it alone.
  isLoadingPostList_ = false;
  if (bbsRefreshType_ == 0 && postList())
    postList()->headerPullRefreshView()->dataSourceDidFinishLoading(postList()->tableView());
}

void KYUserCenterViewController::loadingSuccess(KYBBSBaseDataManager&, bool success, const Ref<os::Dictionary>&,
                                                const std::optional<std::string>& error) {
  KYPostListView* list = postList();
  if (!list) {
    // With no list there is nothing to update, but the flag must still be cleared or the next load
    // would be held back.
    isLoadingPostList_ = false;
    return;
  }
  KYBBSTopBar* bar = list->topBar();
  os::ui::ProgressOverlay::hideAllOn(list, false);
  // Undoes the state fetchPostListData sets for the time of a load: title button off, refresh
  // button turning.
  bar->titleButton()->setEnabled(true);
  bar->refreshButtonLoading(false);
  // Loads of a single board carry type 1 from sendPostListRequest and skip this branch, so the
  // boards are not read again from their answers.
  if (success && bbsDataManager_->type() == 0) {
    // An answer without threads can carry a message from the forum. Without a messageval the
    // general failure text is shown, for "user_banned" the forum's own text, and for another value
    // nothing. In each case the load ends here, before the boards are looked at.
    if (bbsDataManager_->arrayMain()->count() == 0) {
      const Ref<os::Dictionary>& kept = bbsDataManager_->dictionaryMain();
      auto* message = kept ? os::as<os::Dictionary>(kept->object("Message")) : nullptr;
      os::Ref<os::Object> value = message ? message->object("messageval") : nullptr;
      if (!value)
        showAlertMessage("操作失败");
      else if (os::textOf(value) == "user_banned")
        showAlertMessage(os::textOf(message->object("messagestr")));
      endPostListLoad();
      return;
    }
    const Ref<os::Array>& menu = bbsDataManager_->arrayForum();
    if (menu && menu->count() > 0) {
      // The first boards are kept and later answers don't replace them, so the chosen index keeps
      // its meaning. They are stored before fetchDefaultMenuIndex, which searches them.
      if (!bbsTopBarMenuInfo_) {
        bbsTopBarMenuInfo_ = menu;
        bbsTopBarMenuIndex_ = fetchDefaultMenuIndex();
      }
      auto* entry = os::as<KYBBSThreadCategory>(bbsTopBarMenuInfo_->at(static_cast<std::size_t>(bbsTopBarMenuIndex_)));
      bar->setTitle(entry ? entry->name.value_or("") : std::string());
      list->setTopPopoverInfo(bbsTopBarMenuInfo_);
      // Customer service wants the threads of its own board, so a second request follows the first
      // load. isLoadingPostList_ stays true until that answer, of type 1, comes back here; without
      // a signed-in session the load ends at once.
      if (isBBSService_) {
        if (ReZuzIravurev::getCurrentLoginState() != 0 && ReZuzIravurev::sessionId()) {
          sendPostListRequest();
          return;
        }
        endPostListLoad();
        return;
      }
    } else {
      // Without boards there is no board whose threads customer service could ask for: the load
      // ends here, with the threads the first load brought.
      bar->setTitle("帖子列表");
      bar->titleButton()->setEnabled(false);
    }
  } else if (!success && !bbsTopBarMenuInfo_) {
    // The first load failed and no boards are held, so the title falls back to its general text
    // and its menu stays shut.
    bar->setTitle("帖子列表");
    bar->titleButton()->setEnabled(false);
  }
  if (bbsRefreshType_ == 0) list->headerPullRefreshView()->dataSourceDidFinishLoading(list->tableView());
  os::ui::BottomPullRefreshManager* footer = list->bottomPullRefreshManager();
  footer->setPullRefreshViewVisible(true);
  const int loaded = static_cast<int>(bbsDataManager_->arrayMain()->count());
  // Despite its name pageNumber() is used here as the number of threads in all: with 20 loaded of
  // 45 the footer stays, with 45 of 45 it is hidden.
  const int total = bbsDataManager_->pageNumber();
  if (loaded >= total) footer->setPullRefreshViewVisible(false);
  if (success) {
    bar->titleButton()->setEnabled(true);
    // The index moves on only after a success, so a failed page is asked for again. A refresh
    // starts at 1, its success makes it 2, and the next pull at the foot loads page 2.
    bbsDataManager_->setPageIndex(bbsDataManager_->pageIndex() + 1);
    list->tableView()->reloadData();
    if (loaded < total) footer->tableViewReloadFinished();
  } else {
    // The footer is released after a failure too, so that the user can pull it again.
    footer->tableViewReloadFinished();
    KYMessageTipView::showHUDAddedTo(list, error);
  }
  isLoadingPostList_ = false;
}

int KYUserCenterViewController::fetchDefaultMenuIndex() const {
  // Outside customer service, or without boards, the present index stands.
  if (!isBBSService_ || !bbsTopBarMenuInfo_ || bbsTopBarMenuInfo_->count() == 0) return bbsTopBarMenuIndex_;
  const int customer = os::intValue(KYCookieStore::sharedCookieStore().stringCustomerFid());
  if (customer == 0) return bbsTopBarMenuIndex_;
  // Looks for the customer-service board by its fid: with boards 2, 37 and 40 and a customer fid
  // of 37 the result is 1. If no board matches, the first one is taken.
  for (std::size_t i = 0; i < bbsTopBarMenuInfo_->count(); ++i) {
    auto* entry = os::as<KYBBSThreadCategory>(bbsTopBarMenuInfo_->at(i));
    if (entry && entry->fid == customer) return static_cast<int>(i);
  }
  return 0;
}

void KYUserCenterViewController::sendPostListRequest() {
  // Stays null when there are no boards or the chosen entry is not a category; the first load is
  // then repeated below.
  auto* entry = bbsTopBarMenuInfo_ ? os::as<KYBBSThreadCategory>(bbsTopBarMenuInfo_->at(static_cast<std::size_t>(bbsTopBarMenuIndex_)))
                                   : nullptr;
  // Nothing will be sent, so loadingSuccess won't run for this load; the overlay and the flag are
  // cleared here instead.
  if (KYUtil::netWorkCheck() == Status::NotReachable) {
    if (KYPostListView* list = postList()) os::ui::ProgressOverlay::hideAllOn(list, false);
    isLoadingPostList_ = false;
    return;
  }
  if (!entry) {
    // No boards yet (the first load brought none): that first load again.
    bbsDataManager_->setForum();
    return;
  }
  // Type and fid must be set before the load starts. The manager keeps the fid afterwards, and the
  // new-post button reads it from there.
  bbsDataManager_->setType(1);
  bbsDataManager_->setStringFid(std::to_string(entry->fid));
  bbsDataManager_->startLoadWithDictionary(nullptr);
}

void KYUserCenterViewController::fetchPostListData() {
  KYBBSTopBar* bar = postList()->topBar();
  // Both controls stay in this state until loadingSuccess puts them back, so the board can't be
  // changed from the title during the refresh.
  bar->titleButton()->setEnabled(false);
  bar->refreshButtonLoading(true);
  if (centreHasNetwork()) {
    bbsRefreshType_ = 0;
    // Back to the first page, whatever the footer had reached.
    bbsDataManager_->setPageIndex(1);
    sendPostListRequest();
    return;
  }
  // Offline there is no answer to wait for, so the controls, the flag and the header are put back
  // here.
  bar->titleButton()->setEnabled(true);
  bar->refreshButtonLoading(false);
  isLoadingPostList_ = false;
  postList()->headerPullRefreshView()->dataSourceDidFinishLoading(postList()->tableView());
}

void KYUserCenterViewController::fetchMorePostData() {
  bbsRefreshType_ = 1;
  // All threads are loaded already, so there is no page to ask for; the flag that
  // bottomPullRefreshTriggered set has to be cleared.
  if (static_cast<int>(bbsDataManager_->arrayMain()->count()) >= bbsDataManager_->pageNumber()) {
    isLoadingPostList_ = false;
    return;
  }
  if (centreHasNetwork()) {
    sendPostListRequest();
    return;
  }
  isLoadingPostList_ = false;
  postList()->bottomPullRefreshManager()->tableViewReloadFinished();
}

void KYUserCenterViewController::fetchTopBarPopoverDataWithIndex(int index) {
  // Only stores the choice. The imitated pull leads to sendPostListRequest, which reads the index,
  // so a new board takes the same way as a refresh by hand.
  bbsTopBarMenuIndex_ = index;
  bbsTableViewHeaderRefresh();
}

void KYUserCenterViewController::bbsTableViewHeaderRefresh() {
  KYPostListView* list = postList();
  if (!list) return;
  // The table is moved down with an animation, then the header is told that a drag has ended
  // there, which is how it comes to ask for a refresh. The completion may run after the page has
  // closed, so it finds the controller and its table anew.
  os::Weak<KYUserCenterViewController> self(this);
  os::ui::TableView* table = list->tableView();
  os::ui::animate(
      kPullDelay, [table] { table->setContentOffset(os::ui::Point{0, kPulledDownOffset}); },
      [self](bool) {
        Ref<KYUserCenterViewController> page = self.lock();
        KYPostListView* shown = page ? page->postList() : nullptr;
        if (!shown) return;
        os::ui::TableView* t = shown->tableView();
        t->setContentOffset(os::ui::Point{0, kPulledDownOffset});
        // Goes to the header directly: the controller's own scroll handlers would drop the message
        // while a load is running.
        shown->headerPullRefreshView()->scrollViewDidEndDragging(t);
        shown->headerPullRefreshView()->scrollViewDidEndDecelerating(t);
      });
}

void KYUserCenterViewController::pullRefreshViewDidTriggerRefresh(os::ui::PullRefreshView*) {
  if (!loginBBSIfNeeded()) return;
  // Set before the delay, so that the end of another drag within these 0.3 seconds is not passed
  // on and can't start a second load.
  isLoadingPostList_ = true;
  os::Weak<KYUserCenterViewController> self(this);
  os::RunLoop::main().after(kPullDelay, [self] {
    Ref<KYUserCenterViewController> page = self.lock();
    if (!page || !page->postList()) return;
    // With boards the chosen one is loaded again; without them the first load is repeated to get
    // them.
    if (page->bbsTopBarMenuInfo_)
      page->fetchPostListData();
    else
      page->bbsDataManager_->setForum();
  });
}

void KYUserCenterViewController::bottomPullRefreshTriggered(os::ui::BottomPullRefreshManager* manager) {
  if (isLoadingPostList_) {
    // A load is already running, so the footer is released at once and does not wait for an answer
    // of its own.
    manager->tableViewReloadFinished();
    return;
  }
  isLoadingPostList_ = true;
  os::Weak<KYUserCenterViewController> self(this);
  os::RunLoop::main().after(kPullDelay, [self] {
    Ref<KYUserCenterViewController> page = self.lock();
    if (page && page->postList()) page->fetchMorePostData();
  });
}

void KYUserCenterViewController::scrollViewDidScroll(os::ui::ScrollView* scrollView) {
  KYPostListView* list = postList();
  // Only the thread table matters here. Unlike the two handlers below, this one also works during
  // a load, so the header and the footer keep following the scroll.
  if (!list || scrollView != list->tableView()) return;
  list->bottomPullRefreshManager()->tableViewScrolled();
  list->headerPullRefreshView()->scrollViewDidScroll(scrollView);
}

void KYUserCenterViewController::scrollViewDidEndDragging(os::ui::ScrollView* scrollView, bool) {
  KYPostListView* list = postList();
  // The end of a drag is what can start a load, so it is held back while one is running.
  if (!list || scrollView != list->tableView() || isLoadingPostList_) return;
  list->bottomPullRefreshManager()->tableViewReleased();
  list->headerPullRefreshView()->scrollViewDidEndDragging(scrollView);
}

void KYUserCenterViewController::scrollViewDidEndDecelerating(os::ui::ScrollView* scrollView) {
  KYPostListView* list = postList();
  if (!list || scrollView != list->tableView() || isLoadingPostList_) return;
  list->bottomPullRefreshManager()->tableViewDidEndDecelerating();
  list->headerPullRefreshView()->scrollViewDidEndDecelerating(scrollView);
}

void KYUserCenterViewController::titlePopoverViewDidTapped(int index) { fetchTopBarPopoverDataWithIndex(index); }

void KYUserCenterViewController::morePopoverViewDidTapped(int index) {
  Pages& table = pages();
  // Indices 1 and 2 have pages of their own; 0 and whatever else comes lead to the search.
  if (index == 1) {
    if (table.infoList) push(table.infoList(2));
  } else if (index == 2) {
    if (table.forumProfile) push(table.forumProfile());
  } else if (table.search) {
    push(table.search(3));
  }
}

void KYUserCenterViewController::postListTopBarButtonDidTapped(int index) {
  if (index == 1) {
    const std::optional<std::string>& fid = bbsDataManager_->stringFid();
    // A new thread needs a board, so without a fid the tap does nothing.
    if (fid && !fid->empty() && pages().newPost) push(pages().newPost(*fid));
  } else if (index == 2) {
    bbsTableViewHeaderRefresh();
  }
}

void KYUserCenterViewController::didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) {
  table->deselectRow(path, true);
  // The post manager also feeds the table, so a row number is the index in its array.
  Ref<os::Dictionary> thread = os::cast<os::Dictionary>(bbsDataManager_->arrayMain()->at(static_cast<std::size_t>(path.row)));
  if (thread && pages().postDetail) push(pages().postDetail(thread, os::textOf(thread->object("subject"))));
}

void KYUserCenterViewController::showAlertMessage(const std::string& text) {
  os::ui::AlertView::make("提 示", text, nullptr, std::string("返 回"), {})->show();
}

// ---- the personal page ----

void KYUserCenterViewController::loadingEndSuccess(bool success) {
  // The account's answer; the overload with two arguments takes the orders' answer.
  KYPersonalSettingView* page = personalPage();
  if (page) os::ui::ProgressOverlay::hideAllOn(page, false);
  if (success) {
    // The user is kept even without a page, and viewDidLoad shows it later.
    userInfo_ = os::make<KYUser>(userDataManager_->theMainDictionary().get());
    if (page) setUserInfo();
  } else {
    KYMessageTipView::showInTopWindowWithMessage(std::string("加载失败，请稍候重试"));
    if (page) {
      page->setUserName(std::string());
      page->setupAvatarImage(KYResourceBundle::image(kDefaultAvatar));
      // The guest or full-account mode doesn't depend on the answer, so it is set after a failure
      // as well.
      page->setUserType(userType_);
      page->setMyGameImages({KYResourceBundle::image(kDefaultGameImage)});
      page->setupMyGameImage();
    }
  }
  isLoadingUserInfo_ = false;
}

void KYUserCenterViewController::setUserInfo() {
  KYPersonalSettingView* page = personalPage();
  if (!page || !userInfo_) return;
  // Icons the manager already holds are shown at once; otherwise they are fetched and arrive in
  // loadingEndGameImages.
  if (!userDataManager_->imageArray().empty()) {
    page->setMyGameImages(userDataManager_->imageArray());
    page->setupMyGameImage();
  } else {
    userDataManager_->fetchGameImages();
  }
  page->setUserName(userInfo_->userName());
  page->setUserType(userType_);
  // Loaded only while the page shows no avatar, so a repeated call doesn't download it again. A
  // changed avatar comes in through userAvatarImageChanged.
  if (!page->avatarImageView()->image()) fetchUserAvatarImage(userInfo_->userImageURL());
  if (bbsUserInfo_) {
    // A value the forum did not give leaves its label as it is.
    if (bbsUserInfo_->stringCredits) page->setIntegral(bbsUserInfo_->stringCredits);
    if (bbsUserInfo_->stringCoupon) page->setCoupon(bbsUserInfo_->stringCoupon);
  }
}

void KYUserCenterViewController::loadingEndGameImages(const std::vector<Ref<os::ui::Image>>& images) {
  KYPersonalSettingView* page = personalPage();
  if (!page) return;
  if (images.empty())
    page->setMyGameImages({KYResourceBundle::image(kDefaultGameImage)});
  else
    page->setMyGameImages(images);
  page->setupMyGameImage();
}

void KYUserCenterViewController::fetchUserAvatarImage(const std::string& url) {
  os::Weak<KYUserCenterViewController> self(this);
  // Copied here because the background work must not touch the controller. A temporary account
  // (-1) downloads nothing and gets the default avatar.
  const bool temporary = userType_ == -1;
  // Carries the picture between the two closures: the first fills it, the second reads it
  // afterwards. It stays null when the download fails or the bytes are no picture, and the default
  // avatar is then used.
  auto image = std::make_shared<Ref<os::ui::Image>>();
  os::GlobalQueue::shared().async(
      [url, temporary, image] {
        if (temporary) return;
        if (Ref<os::Data> bytes = os::cast<os::Data>(KYRequest::syncRequestWithURL(url, "GET", nullptr, KYImageViewWebCache::kMaxImageBytes)))
          *image = os::ui::Image::fromData(bytes->bytes());
      },
      [self, image] {
        Ref<KYUserCenterViewController> page = self.lock();
        if (!page || !page->personalPage()) return;
        page->personalPage()->setupAvatarImage(*image ? *image : KYResourceBundle::image(kDefaultAvatar));
      });
}

void KYUserCenterViewController::loadingEndSuccess(bool success, const std::optional<std::string>&) {
  const Ref<os::Array>& orders = myOrdersDataManager_ ? myOrdersDataManager_->arrayMain() : nullptr;
  KYPersonalSettingView* page = personalPage();
  // A failure or an empty list leaves the order labels unchanged; otherwise the first order in the
  // list is shown.
  if (success && orders && orders->count() > 0 && page) {
    auto* first = os::as<os::Dictionary>(orders->at(0));
    auto field = [first](const char* key) { return first ? first->object(key) : nullptr; };
    page->setOrderNumber(os::textOf(field("appOrder")));
    char price[64];
    // The amount counts hundredths: 1250 becomes ￥12.50.
    std::snprintf(price, sizeof price, "￥%.2f", static_cast<double>(os::floatValue(field("amount")) / 100.0f));
    page->setOrderPrice(price);
    page->setOrderStatus(os::intValue(field("payStatus")));
  }
  isLoadingMyOrders_ = false;
}

void KYUserCenterViewController::settingViewButtonDidTapped(int index) {
  if (!centreHasNetwork()) return;
  const Ref<os::Dictionary>& account = userDataManager_->theMainDictionary();
  // Without the account, and with no load running, a tap on whichever button loads the personal
  // page again and its own action is left out.
  if (!account && !isLoadingUserInfo_) {
    setUserCenterType(kPersonalPage);
    if (KYPersonalSettingView* page = personalPage()) os::ui::ProgressOverlay::showOn(page, false);
    return;
  }
  Pages& table = pages();
  // The index is the button's tag less 103000, so the tag 103002 opens the orders.
  switch (index) {
    case 0:
      if (table.accountSettings) push(table.accountSettings(account));
      break;
    case 1:
      ReZuzIravurev::defaultPlatform().KyLogout(0);
      os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice);
      break;
    case 2:
      push(os::make<KYMyOrdersViewController>(myOrdersDataManager_ ? myOrdersDataManager_->arrayMain() : nullptr));
      break;
    case 3:
      if (table.forumProfile) push(table.forumProfile());
      break;
    case 4:
    case 5:
      // Buttons 4 and 5 ask for the lists 0 and 1.
      if (table.infoList) push(table.infoList(index - 4));
      break;
    case 6:
    case 7:
      if (table.upgrade) push(table.upgrade(index));
      break;
    case 8:
    case 9:
    case 10:
      // Ways 8 to 10 are presented over the game's view controller, while 6 and 7 go onto the
      // centre's own navigation stack.
      if (table.upgrade) present(table.upgrade(index));
      break;
    default:
      break;
  }
}

void KYUserCenterViewController::push(const Ref<os::ui::ViewController>& page) {
  // The makers in the table may return no page, in which case the tap has no effect.
  if (!page) return;
  if (os::ui::NavigationController* navigation = navigationController()) navigation->pushViewController(page, true);
}

void KYUserCenterViewController::present(const Ref<os::ui::ViewController>& page) {
  if (!page) return;
  if (os::ui::ViewController* presenter = gameViewController()) presenter->presentViewController(page, true);
}

// ---- notices ----

void KYUserCenterViewController::userAvatarImageChanged(const os::Notification& notice) {
  std::optional<std::string> url = noticeText(notice, "user_imageUrl");
  // The address is kept in the user as well, so that a later setUserInfo doesn't fall back to the
  // old one. A notice without an address counts as an empty one.
  if (userInfo_) userInfo_->setUserImageURL(url.value_or(""));
  fetchUserAvatarImage(url.value_or(""));
}

void KYUserCenterViewController::userNicknameChanged(const os::Notification&) {
  const Ref<os::Dictionary>& account = userDataManager_->theMainDictionary();
  // The name is read from the account dictionary and not from the notice, so the dictionary must
  // hold the new name before the notice is posted.
  const std::string name = account ? os::textOf(account->object("user_name")) : std::string();
  if (userInfo_) userInfo_->setUserName(name);
  if (KYPersonalSettingView* page = personalPage()) page->setUserName(name);
}

void KYUserCenterViewController::tempAccountImproved(const os::Notification&) {
  os::Weak<KYUserCenterViewController> self(this);
  // Runs from the main queue, after the sender's call has returned, since the forum login below
  // can hold up the main thread.
  os::RunLoop::main().post([self] {
    Ref<KYUserCenterViewController> page = self.lock();
    if (!page) return;
    page->userType_ = ReZuzIravurev::getCurrentLoginType();
    if (KYPersonalSettingView* personal = page->personalPage()) personal->setUserType(page->userType_);
    page->userDataManager_->startLoading();
    if (page->myOrdersDataManager_) page->myOrdersDataManager_->startLoading();
    KYCookieStore& store = KYCookieStore::sharedCookieStore();
    // The order counts: the guest's Cookie goes first, so that the request asks for one for the
    // full account. The stored profile is dropped before centreForumProfile reads it, which gives
    // none if the forum refused the Cookie.
    store.cleanCookies();
    KYForumLoginAttempt::requestForCookie();
    store.cleanPersonalStore();
    page->bbsUserInfo_ = centreForumProfile();
  });
}

void KYUserCenterViewController::userMobileChanged(const os::Notification& notice) {
  std::optional<std::string> mobile = noticeText(notice, "mobile");
  const Ref<os::Dictionary>& account = userDataManager_->theMainDictionary();
  // Changes the held dictionary itself, the one settingViewButtonDidTapped gives to the account
  // settings, so that page opens with the new number without another load.
  if (mobile && account) account->setText("mobile_number", *mobile);
}

void KYUserCenterViewController::userEmailChanged(const os::Notification& notice) {
  std::optional<std::string> email = noticeText(notice, "email");
  const Ref<os::Dictionary>& account = userDataManager_->theMainDictionary();
  // As with the mobile number, a notice without the text, or one that comes before the account is
  // loaded, changes nothing.
  if (email && account) account->setText("email", *email);
}
