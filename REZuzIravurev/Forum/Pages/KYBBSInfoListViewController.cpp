/*
 * Runs one thread list page: a data source chosen by a type number fetches rows, and
 * KYBBSInfoListView shows them. Each load starts from startLoad, refreshPostData or
 * fetchMorePostData and ends in loadingSuccess, which updates the table, the footer and the page
 * index for the next request. isRefreshing_ marks a load in progress and keeps viewWillAppear from
 * starting a second one. The data source's pageNumber is compared with the count of loaded rows,
 * so here it acts as the total of rows, not of pages.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSInfoListViewController.h"

#include "REZuzIravurev/Forum/KYBBSBaseDataManager.h"
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPullForMore.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"

// The factory may give no source for a type. The page then has no title and startLoad returns at
// once, without an overlay.
KYBBSInfoListViewController::KYBBSInfoListViewController(int type) {
  dataSource_ = KYBBSBaseDatasource::kyBBSDatasourceType(type, KYForumEntryPoint());
  if (dataSource_) dataSource_->setDelegate(this);
}

// The source and the view are reference-counted and may outlive this object, so both lose their
// pointer back to it here.
KYBBSInfoListViewController::~KYBBSInfoListViewController() {
  if (dataSource_) dataSource_->setDelegate(nullptr);
  if (infoListView_) infoListView_->setDelegate(nullptr);
}

void KYBBSInfoListViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  infoListView_ = KYBBSInfoListView::kyBBSInfoListView();
  infoListView_->setDelegate(this);
  infoListView_->tableView()->setDataSource(dataSource_.get());
  if (dataSource_) infoListView_->setTitle(dataSource_->titleName());
  infoListView_->topBar()->setIsBackbutton(true);
  view()->addSubview(infoListView_);
  // The view must already exist here, since the progress overlay is laid over it.
  startLoad(true);
  infoListView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBBSInfoListViewController::startLoad(bool overlay) {
  if (!dataSource_) return;
  isRefreshing_ = true;
  dataSource_->setPageIndex(1);
  if (overlay) os::ui::ProgressOverlay::showOn(infoListView_.get(), true);
  dataSource_->startLoadWithDictionary(nullptr);
}

void KYBBSInfoListViewController::viewWillAppear(bool animated) {
  KYBaseViewController::viewWillAppear(animated);
  if (!KYBBSBaseDataManager::needRefresh()) return;
  KYBBSBaseDataManager::setNeedRefresh(false);
  if (isRefreshing_ || !dataSource_) return;
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  // The old total is dropped along with the page index, which startLoad sets back to 1.
  dataSource_->setPageNumber(0);
  startLoad(true);
}

void KYBBSInfoListViewController::viewWillDisappear(bool animated) {
  KYBaseViewController::viewWillDisappear(animated);
  if (infoListView_ && infoListView_->tableView()->isEditing()) infoListView_->tableView()->setEditing(false);
}

void KYBBSInfoListViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (infoListView_) infoListView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBBSInfoListViewController::showLoadingView() { os::ui::ProgressOverlay::showOn(infoListView_.get(), true); }

void KYBBSInfoListViewController::bottomPullRefreshTriggered(os::ui::BottomPullRefreshManager* footer) {
  KYBBSPullForMore(this, isRefreshing_, footer, kLoadMoreDelay);
}

// With 20 rows loaded of 45 it asks for the next page, whose index loadingSuccess has already set.
// With 45 of 45 no request goes out and no reply will come, so the flag has to be cleared here.
void KYBBSInfoListViewController::fetchMorePostData() {
  if (static_cast<int>(dataSource_->arrayMain()->count()) < dataSource_->pageNumber())
    dataSource_->startLoadWithDictionary(nullptr);
  else
    isRefreshing_ = false;
}

void KYBBSInfoListViewController::refreshPostData() {
  dataSource_->setPageIndex(1);
  dataSource_->setPageNumber(0);
  // Type 1 marks a deletion in loadingSuccess. Without this reset the reply to the reload could be
  // taken for another deletion.
  if (auto* favourites = dynamic_cast<KYBBSFavorDatasource*>(dataSource_.get())) favourites->setFavorType(0);
  dataSource_->startLoadWithDictionary(nullptr);
  isRefreshing_ = true;
  KYMessageTipView::hideOnTopWindowLoading();
  os::ui::ProgressOverlay::showOn(infoListView_.get(), true);
}

void KYBBSInfoListViewController::loadingSuccess(KYBBSBaseDatasource& datasource, bool success,
                                                 const os::Ref<KYBBSPostSetting>&, const std::optional<std::string>&) {
  // Holds the page until the method returns, even if a call below drops the last other reference.
  os::Ref<KYBBSInfoListViewController> keep(this);
  os::ui::ProgressOverlay::hideAllOn(infoListView_.get(), false);
  os::ui::TableView* table = infoListView_->tableView();
  os::ui::BottomPullRefreshManager* footer = infoListView_->bottomPullRefreshManager();
  auto* favourites = dynamic_cast<KYBBSFavorDatasource*>(&datasource);
  if (favourites && favourites->favorType() == 1 && favourites->indexPathRemove()) {
    // Whatever the deletion's outcome, the row goes and the list reloads from its first page.
    os::ui::IndexPath removed = *favourites->indexPathRemove();
    // The row may lie beyond the array by the time the reply arrives, and then nothing is removed.
    // Otherwise the array shrinks first, so that the data source agrees with the table when the
    // row is deleted.
    if (static_cast<std::size_t>(removed.row) < datasource.arrayMain()->count()) {
      datasource.arrayMain()->removeAt(static_cast<std::size_t>(removed.row));
      table->deleteRows({removed});
    }
    // A weak reference, since the page may be closed during the 1.4 seconds of waiting. The block
    // then does nothing.
    os::Weak<os::Object> self(this);
    os::RunLoop::main().after(kReloadAfterDelete, [self] {
      os::Ref<os::Object> alive = self.lock();
      if (auto* page = static_cast<KYBBSInfoListViewController*>(alive.get())) page->refreshPostData();
    });
    return;
  }
  // With 40 rows of a total of 100 the footer stays visible. With 100 of 100 it is hidden.
  const bool more = static_cast<int>(datasource.arrayMain()->count()) < datasource.pageNumber();
  footer->setPullRefreshViewVisible(more);
  if (success) {
    table->reloadData();
    if (more) {
      // The index moves on only after a success, so a page that failed is requested again under
      // the same index.
      datasource.setPageIndex(datasource.pageIndex() + 1);
      footer->tableViewReloadFinished();
    }
  } else {
    // The footer is told that loading ended on failure too, so that it can be pulled again.
    footer->tableViewReloadFinished();
    KYMessageTipView::showHUDAddedTo(infoListView_.get(), std::string("请求失败请重试"));
  }
  isRefreshing_ = false;
}

void KYBBSInfoListViewController::didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) {
  table->deselectRow(path, true);
  os::Ref<os::Dictionary> item = os::cast<os::Dictionary>(dataSource_->arrayMain()->at(static_cast<std::size_t>(path.row)));
  if (!item) return;
  // The title passed to the post page is taken from "subject", and from "title" only when the
  // entry has no subject.
  os::Ref<os::Object> subject = item->object("subject");
  std::optional<std::string> title = os::textOf(subject ? subject : item->object("title"));
  if (os::ui::NavigationController* navigation = navigationController())
    navigation->pushViewController(KYBBSPostDetailViewController::initWithDictionary(item, title), true);
}

// The footer does not watch the table itself: this and the next method pass it the scrolling and
// the release.
void KYBBSInfoListViewController::scrollViewDidScroll(os::ui::ScrollView*) {
  infoListView_->bottomPullRefreshManager()->tableViewScrolled();
}

void KYBBSInfoListViewController::scrollViewDidEndDragging(os::ui::ScrollView*, bool) {
  infoListView_->bottomPullRefreshManager()->tableViewReleased();
}

void KYBBSInfoListViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}
