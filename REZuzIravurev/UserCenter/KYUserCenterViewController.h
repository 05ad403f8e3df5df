#pragma once
// The user centre's page controller, shown as the root page of a screen container by the facade:
// on its personal page (type 0) or its forum tab (type 1), the latter also on the customer-service
// board. It owns the frame view, whose side bar switches between the personal page and the post
// list, and is the delegate of both, of their controls, of the post table with its header and
// footer, and of three loaders: the forum list, the account information and (with the game's
// setting "platform.shouldLoadMyOrders") the orders. Every other page it opens is pushed onto the
// container's navigation stack; the pages other parts of the kit provide are reached through
// `pages()`, and a row whose page is not provided does nothing. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "REZuzIravurev/Core/KYAccountModels.h"
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"
#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UserCenter/KYBBSView.h"
#include "REZuzIravurev/UserCenter/KYMYAccountDataManager.h"
#include "REZuzIravurev/UserCenter/KYMyOrdersDataManager.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Registration.h"

// What the account pages post; the user centre refreshes what it shows.
inline constexpr const char KYUserAvatarImageChangedNotice[] = "KYUserAvatarImageChangedNotice";
inline constexpr const char KYUserNicknameChangeNotice[] = "KYUserNicknameChangeNotice";
inline constexpr const char KYUserPerfectSuccessNotice[] = "KYUserPerfectSuccessNotice";
inline constexpr const char KYUserBindingMobileSuccessNotice[] = "KYUserBindingMobileSuccessNotice";
inline constexpr const char KYUserBindingEmailSuccessNotice[] = "KYUserBindingEmailSuccessNotice";

class KYUserCenterViewController : public KYBaseViewController,
                                   public KYBBSViewDelegate,
                                   public KYBBSBaseDataManagerDelegate,
                                   public KYMYAccountDataManagerDelegate,
                                   public KYMyOrdersDataManagerDelegate {
 public:
  enum PageType : int { kPersonalPage = 0, kForumTab = 1 };

  // The pages the user centre opens that other parts of the kit make. Each is empty until its
  // page exists; a tap that would open an empty one does nothing.
  // The account-settings page on that account dictionary (the page keeps the object itself).
  static os::Ref<os::ui::ViewController> accountSettingsPage(const os::Ref<os::Dictionary>& account);
  // The upgrade page of an action: 6 by mobile number, 7 by e-mail address, 8 with a Weibo, 9 with
  // a QQ, 10 with a maker's account; none for another action.
  static os::Ref<os::ui::ViewController> upgradePage(int action);
  struct Pages {
    // Action 0: the account settings, given the shared account dictionary.
    std::function<os::Ref<os::ui::ViewController>(const os::Ref<os::Dictionary>& account)> accountSettings =
        accountSettingsPage;
    // Actions 6 to 10: the upgrade of a temporary account (6 and 7 are pushed, 8 to 10 presented).
    std::function<os::Ref<os::ui::ViewController>(int action)> upgrade = upgradePage;
    // Action 3 and "more" 2: the forum profile.
    std::function<os::Ref<os::ui::ViewController>()> forumProfile;
    // Actions 4 and 5 and "more" 1: the info lists of datasource type 0, 1 and 2.
    std::function<os::Ref<os::ui::ViewController>(int type)> infoList;
    // "More" 0: the thread search (datasource type 3).
    std::function<os::Ref<os::ui::ViewController>(int type)> search;
    // The new-post button: a new thread on the board.
    std::function<os::Ref<os::ui::ViewController>(const std::string& fid)> newPost;
    // A row of the post list: the thread and its subject as the title.
    std::function<os::Ref<os::ui::ViewController>(const os::Ref<os::Dictionary>& thread, const std::string& title)> postDetail;
  };
  static Pages& pages();

  // The page of that type.
  explicit KYUserCenterViewController(int userCenterType);
  // The forum tab in customer-service mode when `service` is set.
  static os::Ref<KYUserCenterViewController> initWithBBSService(bool service);
  ~KYUserCenterViewController() override;

  // ---- the page ----
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidUnload() override { bbsView_ = nullptr; }
  // Lays the frame view out for the status bar's orientation.
  void deviceOrientationDidChange() override;

  // ---- state ----
  int userCenterType() const { return userCenterType_; }
  // The tab switch: selects the tab and loads what it needs.
  void setUserCenterType(int type);
  int userType() const { return userType_; }
  int loginType() const { return userType_; }
  bool isBBSService() const { return isBBSService_; }
  void setBBSService(bool service) { isBBSService_ = service; }
  const os::Ref<KYUser>& userInfo() const { return userInfo_; }
  const os::Ref<os::Array>& bbsTopBarMenuInfo() const { return bbsTopBarMenuInfo_; }
  int bbsTopBarMenuIndex() const { return bbsTopBarMenuIndex_; }
  const os::Ref<KYDiscuzPersonalStore>& bbsUserInfo() const { return bbsUserInfo_; }
  bool isLoadingUserInfo() const { return isLoadingUserInfo_; }
  bool isLoadingPostList() const { return isLoadingPostList_; }
  bool isLoadingMyOrders() const { return isLoadingMyOrders_; }
  KYBBSView* bbsView() const { return bbsView_; }
  KYBBSPostListDataManager* bbsDataManager() const { return bbsDataManager_.get(); }
  KYMYAccountDataManager* userDataManager() const { return userDataManager_.get(); }
  KYMyOrdersDataManager* myOrdersDataManager() const { return myOrdersDataManager_.get(); }

  // ---- own operations ----
  // YES with a forum session (logging in synchronously when there is none); NO when the forum
  // refused the platform token (the container closes and a new login starts).
  bool loginBBSIfNeeded();
  void fetchTopBarPopoverDataWithIndex(int index);
  void fetchPostListData();
  void fetchMorePostData();
  // The table pulled down to -75 over 0.3 s, then handled as a pull by hand.
  void bbsTableViewHeaderRefresh();
  void sendPostListRequest();
  void fetchUserAvatarImage(const std::string& url);
  int fetchDefaultMenuIndex() const;
  void showAlertMessage(const std::string& text);
  // Refreshes the personal page from userInfo.
  void setUserInfo();

  // ---- callbacks ----
  void sideBarButtonDidTouchDown(int index) override;
  void settingViewButtonDidTapped(int index) override;
  void titlePopoverViewDidTapped(int index) override;
  void morePopoverViewDidTapped(int index) override;
  void postListTopBarButtonDidTapped(int index) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  void scrollViewDidScroll(os::ui::ScrollView* scrollView) override;
  void scrollViewDidEndDragging(os::ui::ScrollView* scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(os::ui::ScrollView* scrollView) override;
  void pullRefreshViewDidTriggerRefresh(os::ui::PullRefreshView* view) override;
  bool pullRefreshViewIsLoading(os::ui::PullRefreshView*) override { return isLoadingPostList_; }
  void bottomPullRefreshTriggered(os::ui::BottomPullRefreshManager* manager) override;
  void loadingSuccess(KYBBSBaseDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;
  void loadingEndSuccess(bool success) override;
  void loadingEndGameImages(const std::vector<os::Ref<os::ui::Image>>& images) override;
  void loadingEndSuccess(bool success, const std::optional<std::string>& message) override;

  void userAvatarImageChanged(const os::Notification& notice);
  void userNicknameChanged(const os::Notification& notice);
  void tempAccountImproved(const os::Notification& notice);
  void userMobileChanged(const os::Notification& notice);
  void userEmailChanged(const os::Notification& notice);

 private:
  KYUserCenterViewController();
  void endPostListLoad();
  void putPersonalPlaceholders();
  void push(const os::Ref<os::ui::ViewController>& page);
  void present(const os::Ref<os::ui::ViewController>& page);
  KYPostListView* postList() const { return bbsView_ ? bbsView_->postListView() : nullptr; }
  KYPersonalSettingView* personalPage() const { return bbsView_ ? bbsView_->personalSettingView() : nullptr; }

  KYBBSView* bbsView_ = nullptr;  // the view tree owns it
  os::Ref<KYBBSPostListDataManager> bbsDataManager_;
  os::Ref<KYMYAccountDataManager> userDataManager_;
  os::Ref<KYMyOrdersDataManager> myOrdersDataManager_;
  int bbsRefreshType_ = 0;
  os::Ref<KYDiscuzPersonalStore> bbsUserInfo_;
  int bbsTopBarMenuIndex_ = 0;
  bool isLoadingMyOrders_ = false;
  bool isLoadingUserInfo_ = false;
  bool isLoadingPostList_ = false;
  bool isBBSService_ = false;
  int userCenterType_ = 0;
  int userType_ = 0;
  os::Ref<KYUser> userInfo_;
  os::Ref<os::Array> bbsTopBarMenuInfo_;
  os::Subscriptions notices_;
  os::Registration forumOpening_;  // at most one forum login attempt while no Cookie is held
};
