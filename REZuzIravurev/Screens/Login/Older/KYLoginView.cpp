/*
 * The form only provides a styled table in a container; rows and taps are the delegate's,
 * connected in setDelegate. KYOlderGroupedTable is shared with KYForgetPWView.
 */
#include "REZuzIravurev/Screens/Login/Older/KYLoginView.h"

using os::ui::Rect;

os::Ref<os::ui::TableView> KYOlderGroupedTable(const Rect& frame) {
  os::Ref<os::ui::TableView> table = os::ui::TableView::make(frame, os::ui::TableViewStyle::Grouped);
  table->setBackgroundColor(os::ui::Color::clear());
  table->setBackgroundView(nullptr);
  table->setRowHeight(44);
  table->setSectionHeaderHeight(10);
  table->setSectionFooterHeight(10);
  return table;
}

KYLoginView::KYLoginView(const Rect& frame) : KYBaseView(frame) {
  containerView_ = os::ui::View::make(Rect(0, 46, 302, 389));
  addSubview(containerView_);
  theTableView_ = KYOlderGroupedTable(Rect(0, 0, 302, 389));
  containerView_->addSubview(theTableView_);
}

KYLoginView::~KYLoginView() {
  delegate_ = nullptr;
  theTableView_ = nullptr;
  containerView_ = nullptr;
}

// The table's delegate and data source change together with the view's own, so the table does not
// keep asking the old one.
void KYLoginView::setDelegate(KYLoginViewDelegate* delegate) {
  if (delegate_.get() == delegate) return;
  delegate_ = delegate;
  theTableView_->setDelegate(delegate);
  theTableView_->setDataSource(delegate);
}

// The table is 30 points shorter than its container: 246 against 276.
void KYLoginView::setupHorizontalFrame() {
  KYBaseView::setupHorizontalFrame();
  theTableView_->setFrame(Rect(0, 0, 460, 246));
  containerView_->setFrame(Rect(0, 46, 460, 276));
}
