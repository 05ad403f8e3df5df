#pragma once
// The view of the forum's thread lists (favourites, own threads, sticky threads, search
// results): a top bar with the list's title and a plain table without separators, paged forward
// by a pull-up footer. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "os/ui/BottomPullRefreshManager.h"
#include "os/ui/TableView.h"

// The table's delegate, the footer's client and the top bar's delegate at once.
class KYBBSInfoListViewDelegate : public os::ui::TableViewDelegate,
                                  public os::ui::BottomPullRefreshClient,
                                  public KYProTopBarDelegate {};

class KYBBSInfoListView : public KYBaseView {
 public:
  static os::Ref<KYBBSInfoListView> kyBBSInfoListView();
  explicit KYBBSInfoListView(const os::ui::Rect& frame);

  KYBBSInfoListViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYBBSInfoListViewDelegate* delegate);
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(const std::optional<std::string>& title);
  void layoutWithInterfaceOrientation(int orientation) override;

  KYProTopBar* topBar() const { return topBar_.get(); }
  os::ui::TableView* tableView() const { return tableView_.get(); }
  os::ui::BottomPullRefreshManager* bottomPullRefreshManager() const { return bottomPullRefreshManager_.get(); }

 protected:
  void place(double width, double height, double rowHeight);

 private:
  os::ui::WeakPointer<KYBBSInfoListViewDelegate> delegate_;
  std::optional<std::string> title_;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::TableView> tableView_;
  os::Ref<os::ui::BottomPullRefreshManager> bottomPullRefreshManager_;
};

class KYBBSInfoListViewIPhone : public KYBBSInfoListView {
 public:
  explicit KYBBSInfoListViewIPhone(const os::ui::Rect& frame);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBBSInfoListViewIPad : public KYBBSInfoListView {
 public:
  explicit KYBBSInfoListViewIPad(const os::ui::Rect& frame);
};
