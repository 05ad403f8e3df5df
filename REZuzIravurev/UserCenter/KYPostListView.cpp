/*
 * Builds the forum tab's view and turns its taps into delegate messages. The base constructor
 * makes the parts, the device's subclass calls setupSubviews to add and place them, and the phone
 * places them again when it turns. Each of the two menus is made afresh for a tap and shown at a
 * stored centre; a choice comes back in popoverListDidChooseIndex and the closing in
 * popoverListDidDismiss, both sorted by the menu's tag.
 */
#include "REZuzIravurev/UserCenter/KYPostListView.h"

#include "REZuzIravurev/Forum/Models/KYBBSModels.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"

namespace {

bool postListLandscape(int orientation) { return orientation == 3 || orientation == 4; }

}  // namespace

os::Ref<KYPostListView> KYPostListView::kyPostListView() {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYPostListViewIPad>(os::ui::Rect(75, 0, 575, 550));
  return os::make<KYPostListViewIPhone>(os::ui::Rect(0, 0, 300, 379));
}

KYPostListView::KYPostListView(const os::ui::Rect& frame)
    : KYBaseView(frame), morePopoverStringArray_{"搜索帖子", "查看置顶", "我的资料"} {
  topBar_ = KYBBSTopBar::kyBBSTopBar();
  topBar_->setDelegate(this);
  tableView_ = os::ui::TableView::make(os::ui::Rect(), os::ui::TableViewStyle::Plain);
  tableView_->setSeparatorStyle(0);
  headerPullRefreshView_ = os::ui::PullRefreshView::make(os::ui::Rect(), os::ui::PullRefreshKind::Header);
  bottomPullRefreshManager_ = os::ui::BottomPullRefreshManager::make(48, tableView_.get(), nullptr);
  // There are no board names to list yet, so the title can't be tapped; setTopPopoverInfo turns it
  // on.
  topBar_->titleButton()->setEnabled(false);
}

KYPostListView::~KYPostListView() {
  // The setter takes a delegate that is still set from the table, the header and the footer as
  // well.
  setDelegate(nullptr);
  // An open menu reports to this view, so it must lose that pointer before the view goes.
  for (os::ui::PopoverList* popover : {titlePopover_.get(), morePopover_.get()})
    if (popover) popover->setDelegate(nullptr);
}

void KYPostListView::setupSubviews() {
  topBar_->setupToolWithTitle("帖子列表");
  addSubview(topBar_);
  tableView_->setRowHeight(78);
  addSubview(tableView_);
  headerPullRefreshView_->setArrowAlignment(1);
  headerPullRefreshView_->setColorStyle(1);
  tableView_->addSubview(headerPullRefreshView_);
  bottomPullRefreshManager_->setColorTheme(2);
  bottomPullRefreshManager_->setContentAlignment(1);
  topBar_->setFrame(os::ui::Rect(0, 0, bounds().size.width, 56));
  placeTable();
  // Comes after the bar's frame, since the centres are worked out from it: a bar 575 wide has its
  // centre at (287.5, 28), which puts the title menu at (267.5, 38).
  placePopoverCenters(20);
}

void KYPostListView::placeTable() {
  const double w = bounds().size.width, h = bounds().size.height;
  tableView_->setFrame(os::ui::Rect(0, 56, w, h - 56));
  // The header lives in the table's own coordinates, so a negative y puts it just above the first
  // row: at 300 x 379 the table is 323 high and the header starts at -323.
  headerPullRefreshView_->setFrame(os::ui::Rect(0, -(h - 56), w, h - 56));
  bottomPullRefreshManager_->relocatePullRefreshView();
}

void KYPostListView::placePopoverCenters(double titleOffset) {
  const os::ui::Point bar = topBar_->center();
  titlePopoverCenter_ = os::ui::Point{bar.x - titleOffset, bar.y + 10};
  if (os::ui::Button* more = topBar_->moreButton()) morePopoverCenter_ = os::ui::Point{more->center().x, more->center().y + 10};
}

void KYPostListView::setDelegate(KYPostListViewDelegate* delegate) {
  if (delegate == delegate_.get()) return;
  delegate_ = delegate;
  tableView_->setDelegate(delegate);
  headerPullRefreshView_->setDelegate(delegate);
  bottomPullRefreshManager_->setClient(delegate);
}

void KYPostListView::setTopPopoverInfo(const os::Ref<os::Array>& categories) {
  if (!categories || categories->count() == 0) return;
  topPopoverInfo_ = categories;
  if (os::ui::ImageView* icon = topBar_->titleIcon()) icon->setHidden(false);
  topBar_->titleButton()->setEnabled(true);
  titlePopoverStringArray_.clear();
  for (const os::Ref<os::Object>& entry : *categories) {
    auto* category = os::as<KYBBSThreadCategory>(entry);
    // An entry of another type still adds an empty name, so that a menu index stays the index in
    // the categories.
    titlePopoverStringArray_.push_back(category ? category->name.value_or("") : std::string());
  }
}

void KYPostListView::bbsTopBarButtonDidTapped(int index) {
  if (index == 0) {
    titlePopover_ = os::ui::PopoverList::make(titlePopoverStringArray_);
    titlePopover_->setTag(kTitlePopoverTag);
    titlePopover_->setDelegate(this);
    titlePopover_->showAtPoint(titlePopoverCenter_, this);
  } else if (index == 3) {
    morePopover_ = os::ui::PopoverList::make(morePopoverStringArray_);
    morePopover_->setTag(kMorePopoverTag);
    morePopover_->setArrowMargin(80);
    morePopover_->setDelegate(this);
    morePopover_->showAtPoint(morePopoverCenter_, this);
  } else if (index == 1 || index == 2) {
    if (KYPostListViewDelegate* d = delegate_.get()) d->postListTopBarButtonDidTapped(index);
  }
}

void KYPostListView::popoverListDidChooseIndex(os::ui::PopoverList* popover, int index) {
  // Keeps the menu alive to the end of the call, as dismissing it can lead to
  // popoverListDidDismiss, which drops this view's reference.
  os::Ref<os::ui::PopoverList> keep(popover);
  if (popover->tag() == kTitlePopoverTag) {
    // Without a network the title stays and the host hears nothing, but the menu still closes.
    if (KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable) {
      if (index >= 0 && static_cast<std::size_t>(index) < titlePopoverStringArray_.size())
        topBar_->setTitle(titlePopoverStringArray_[static_cast<std::size_t>(index)]);
      if (KYPostListViewDelegate* d = delegate_.get()) d->titlePopoverViewDidTapped(index);
    }
    popover->dismiss(false);
  } else if (popover->tag() == kMorePopoverTag) {
    if (KYPostListViewDelegate* d = delegate_.get()) d->morePopoverViewDidTapped(index);
    popover->dismiss(false);
  }
}

void KYPostListView::popoverListDidDismiss(os::ui::PopoverList* popover) {
  if (popover->tag() == kTitlePopoverTag) {
    topBar_->setIsTitleDropDown(false);
    // Cleared only for the menu held now, so a late message from an older one can't drop its
    // successor.
    if (popover == titlePopover_.get()) titlePopover_ = nullptr;
  } else if (popover->tag() == kMorePopoverTag) {
    if (popover == morePopover_.get()) morePopover_ = nullptr;
  }
}

KYPostListViewIPhone::KYPostListViewIPhone(const os::ui::Rect& frame) : KYPostListView(frame) { setupSubviews(); }

void KYPostListViewIPhone::layoutWithInterfaceOrientation(int orientation) {
  topBar()->setFrame(os::ui::Rect(0, 0, bounds().size.width, 56));
  placeTable();
  topBar()->layoutWithInterfaceOrientation(orientation);
  placePopoverCenters(postListLandscape(orientation) ? 20 : 0);
}

KYPostListViewIPad::KYPostListViewIPad(const os::ui::Rect& frame) : KYPostListView(frame) { setupSubviews(); }
