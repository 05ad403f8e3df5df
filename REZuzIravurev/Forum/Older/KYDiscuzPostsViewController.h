#pragma once
// The older forum's posts list, the forum tab of the older settings window: the threads of the
// main forum or of one of its sub-forums, chosen in the title drop-down list (the main forum's
// name and its sub-forums, set once from the first main-forum answer that lists sub-forums), and
// a right-hand menu opening the new-post page, the sticky threads and the user's forum profile.
// A new thread posted from the new-post page reloads the list from page 1. The list shows the
// window's switch bar while it is on screen. Main thread only.
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzListViewController.h"
#include "os/foundation/NotificationCenter.h"

class KYDiscuzPostsViewController : public KYDiscuzListViewController {
 public:
  // What the new-post page posts after a thread was posted (no object is read).
  static constexpr const char* kNewPostSuccessNotice = KYSendNewPostSuccessNotice;
  static constexpr double kOfflineResetDelay = 0.3;

  static os::Ref<KYDiscuzPostsViewController> init() { return os::make<KYDiscuzPostsViewController>(); }
  KYDiscuzPostsViewController() = default;

  void viewDidLoad() override;
  // Show and hide the window's switch bar; the inherited restore of the box does not run here.
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  bool answersRightTouchDown() const override { return true; }
  bool answersMiddleTouchDown() const override { return true; }
  // Entry 0 "发新贴", 1 "查看置顶", 2 "我的资料".
  void rightTouchDown(os::ui::Button* entry) override;
  // Entry 0 the main forum (its stored first page, no request), i > 0 sub-forum i - 1.
  void middleTouchDown(int index) override;
  void sendNewPostSuccess();

  void loadingSuccess(KYDiscuzBasicDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;

  KYDiscuzPostsDataManager* dataManagerDiscuzPosts() const { return dataManagerDiscuzPosts_.get(); }
  int selectIndex() const { return selectIndex_; }

 protected:
  void startListRequest() override { dataManagerDiscuzPosts_->startLoadWithDictionary(nullptr); }
  bool showsNoContent() const override { return false; }
  void showListError(const std::string& text) override;
  bool mayRefresh(os::ui::PullRefreshView* view) override;

 private:
  os::Ref<KYDiscuzPostsDataManager> dataManagerDiscuzPosts_;
  int selectIndex_ = 0;
  os::Subscription newPostObserver_;
};
