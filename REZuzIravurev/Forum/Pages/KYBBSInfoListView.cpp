/*
 * Lays out a titled list: a top bar, a table under it and a pull-to-refresh control at the table's
 * bottom. The factory picks the phone or tablet form, and both set their sizes through place().
 * One delegate serves the table, the refresh control and the bar, and it has to be set after
 * construction.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSInfoListView.h"

#include "REZuzIravurev/Utility/KYUIKitHelper.h"

os::Ref<KYBBSInfoListView> KYBBSInfoListView::kyBBSInfoListView() {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSInfoListViewIPad>(os::ui::Rect(0, 0, 650, 550));
  return os::make<KYBBSInfoListViewIPhone>(os::ui::Rect(0, 0, 300, 446));
}

KYBBSInfoListView::KYBBSInfoListView(const os::ui::Rect& frame) : KYBaseView(frame) {
  topBar_ = KYProTopBar::kyProTopBar();
  tableView_ = os::ui::TableView::make(os::ui::Rect(), os::ui::TableViewStyle::Plain);
  tableView_->setSeparatorStyle(0);
  addSubview(tableView_);
  addSubview(topBar_);
  // Made without a client; setDelegate() supplies it.
  bottomPullRefreshManager_ = os::ui::BottomPullRefreshManager::make(48, tableView_.get(), nullptr);
  bottomPullRefreshManager_->setColorTheme(2);
  bottomPullRefreshManager_->setContentAlignment(1);
}

void KYBBSInfoListView::setDelegate(KYBBSInfoListViewDelegate* delegate) {
  delegate_ = delegate;
  tableView_->setDelegate(delegate);
  bottomPullRefreshManager_->setClient(delegate);
  topBar_->setDelegate(delegate);
}

void KYBBSInfoListView::setTitle(const std::optional<std::string>& title) {
  title_ = title;
  topBar_->setTitle(title.value_or(""));
}

void KYBBSInfoListView::place(double width, double height, double rowHeight) {
  setFrame(os::ui::Rect(frame().origin.x, frame().origin.y, width, height));
  topBar_->setFrame(os::ui::Rect(0, 0, width, 56));
  // The table takes what the 56-point bar leaves: 446 high gives 390.
  tableView_->setFrame(os::ui::Rect(0, 56, width, height - 56));
  tableView_->setRowHeight(rowHeight);
  // Comes last, when the table already has its new frame and row height.
  bottomPullRefreshManager_->relocatePullRefreshView();
}

void KYBBSInfoListView::layoutWithInterfaceOrientation(int) {}

KYBBSInfoListViewIPhone::KYBBSInfoListViewIPhone(const os::ui::Rect& frame) : KYBBSInfoListView(frame) {
  layoutWithInterfaceOrientation(1);
}

void KYBBSInfoListViewIPhone::layoutWithInterfaceOrientation(int orientation) {
  // Orientations 3 and 4 are the landscape ones; other values get the portrait layout.
  const bool landscape = orientation == 3 || orientation == 4;
  if (landscape)
    place(446, 300, 65);
  else
    place(300, 446, 90);
  topBar()->layoutWithInterfaceOrientation(orientation);
}

KYBBSInfoListViewIPad::KYBBSInfoListViewIPad(const os::ui::Rect& frame) : KYBBSInfoListView(frame) {
  // Placed once: this form inherits the empty layoutWithInterfaceOrientation(), so turning the
  // device leaves its size alone.
  place(650, 550, 78);
}
