#pragma once
// The forum tab of the user centre: the forum's top bar with the current board as its title, the
// thread table (its rows come from the host's list loader), a pull-to-refresh header above the
// table, a pull-up footer below it, and two popover menus: the boards under the title and "more"
// under the more button. The view owns no data; every decision belongs to its delegate, the host,
// which also receives the table's, the header's and the footer's events directly. Main thread.
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UserCenter/KYBBSTopBar.h"
#include "os/ui/BottomPullRefreshManager.h"
#include "os/ui/PopoverList.h"
#include "os/ui/PullRefreshView.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

// The host's side of the post list. Every message is optional.
class KYPostListViewDelegate : public os::ui::TableViewDelegate,
                               public os::ui::PullRefreshViewDelegate,
                               public os::ui::BottomPullRefreshClient {
 public:
  // 1 the new-post button, 2 the refresh button.
  virtual void postListTopBarButtonDidTapped(int /*index*/) {}
  // A board was chosen from the title menu while the network was there.
  virtual void titlePopoverViewDidTapped(int /*index*/) {}
  // 0 search, 1 sticky threads, 2 the forum profile.
  virtual void morePopoverViewDidTapped(int /*index*/) {}
};

class KYPostListView : public KYBaseView, public KYBBSTopBarDelegate, public os::ui::PopoverListDelegate {
 public:
  static constexpr int kTitlePopoverTag = 104001;
  static constexpr int kMorePopoverTag = 104002;

  // The phone's list (0, 0, 300, 379), which the frame view resizes, or the tablet's
  // (75, 0, 575, 550).
  static os::Ref<KYPostListView> kyPostListView();
  explicit KYPostListView(const os::ui::Rect& frame);
  ~KYPostListView() override;

  KYPostListViewDelegate* delegate() const { return delegate_.get(); }
  // Also the table's delegate, the header's delegate and the footer's client.
  void setDelegate(KYPostListViewDelegate* delegate);
  // The boards (KYBBSThreadCategory) for the title menu; none or an empty list changes nothing.
  void setTopPopoverInfo(const os::Ref<os::Array>& categories);
  const os::Ref<os::Array>& topPopoverInfo() const { return topPopoverInfo_; }
  const std::vector<std::string>& titlePopoverStringArray() const { return titlePopoverStringArray_; }
  const std::vector<std::string>& morePopoverStringArray() const { return morePopoverStringArray_; }

  void bbsTopBarButtonDidTapped(int index) override;
  void popoverListDidChooseIndex(os::ui::PopoverList* popover, int index) override;
  void popoverListDidDismiss(os::ui::PopoverList* popover) override;

  KYBBSTopBar* topBar() const { return topBar_.get(); }
  os::ui::TableView* tableView() const { return tableView_.get(); }
  os::ui::PullRefreshView* headerPullRefreshView() const { return headerPullRefreshView_.get(); }
  os::ui::BottomPullRefreshManager* bottomPullRefreshManager() const { return bottomPullRefreshManager_.get(); }
  os::ui::PopoverList* titlePopover() const { return titlePopover_.get(); }
  os::ui::PopoverList* morePopover() const { return morePopover_.get(); }
  os::ui::Point titlePopoverCenter() const { return titlePopoverCenter_; }
  os::ui::Point morePopoverCenter() const { return morePopoverCenter_; }

 protected:
  // The top bar, the table, the header and the footer for the current frame.
  void setupSubviews();
  // The table and the header under the bar for the current size.
  void placeTable();
  void placePopoverCenters(double titleOffset);

  os::ui::Point titlePopoverCenter_, morePopoverCenter_;

 private:
  std::vector<std::string> titlePopoverStringArray_;
  std::vector<std::string> morePopoverStringArray_;
  os::ui::WeakPointer<KYPostListViewDelegate> delegate_;
  os::Ref<os::Array> topPopoverInfo_;
  os::Ref<KYBBSTopBar> topBar_;
  os::Ref<os::ui::TableView> tableView_;
  os::Ref<os::ui::PopoverList> titlePopover_, morePopover_;
  os::Ref<os::ui::PullRefreshView> headerPullRefreshView_;
  os::Ref<os::ui::BottomPullRefreshManager> bottomPullRefreshManager_;
};

class KYPostListViewIPhone : public KYPostListView {
 public:
  explicit KYPostListViewIPhone(const os::ui::Rect& frame);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYPostListViewIPad : public KYPostListView {
 public:
  explicit KYPostListViewIPad(const os::ui::Rect& frame);
};
