/*
 * Drives a thread list page through one loop: a pull on the header or footer sets the page index
 * in the shared paging object and starts the request, and the manager's answer comes back through
 * loadingSuccess to listAnswer, which puts the refresh views to rest and reloads the table. The
 * busy flag is raised when a pull is accepted and dropped by the answer. A page sets its manager,
 * then the table, then the refresh views, since each later step uses what the earlier ones stored.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzListViewController.h"

#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsCell.h"
#include "os/foundation/Clock.h"
#include "os/ui/NavigationController.h"

using os::ui::Rect;

namespace {

// Both refresh views are this tall. The header is placed at minus this height, so its bottom edge
// meets the top of the first row.
constexpr double kDiscuzRefreshHeight = 650;

}  // namespace

// The manager, the table and the refresh views are reference counted and may outlive the page, so
// each must drop its plain pointer to it here. The header may be null, and so may the rest if the
// page was never fully built.
KYDiscuzListViewController::~KYDiscuzListViewController() {
  if (manager_) manager_->setDelegate(nullptr);
  for (os::ui::PullRefreshView* view : {refreshViewTop_.get(), refreshViewBottom_.get()})
    if (view) view->setDelegate(nullptr);
  if (tableViewMain_) {
    tableViewMain_->setDelegate(nullptr);
    tableViewMain_->setDataSource(nullptr);
  }
}

void KYDiscuzListViewController::setManager(const os::Ref<KYDiscuzBasicDataManager>& manager, KYDiscuzPaging& paging) {
  manager_ = manager;
  // Only a plain pointer is kept: `paging` must live as long as the manager, which holds when both
  // are the same object.
  paging_ = &paging;
  paging.setPointX(view()->bounds().size.width);
  manager_->setDelegate(this);
}

void KYDiscuzListViewController::addTableView(os::ui::TableViewDataSource* source, double top, bool belowKeyboardButton) {
  const Rect page = view()->bounds();
  tableViewMain_ = os::ui::TableView::make(Rect(0, top, page.size.width, page.size.height - top));
  tableViewMain_->setDataSource(source);
  tableViewMain_->setBackgroundColor(os::ui::Color::clear());
  tableViewMain_->setBackgroundView(nullptr);
  tableViewMain_->setSeparatorStyle(0);
  tableViewMain_->setDelegate(this);
  if (belowKeyboardButton)
    view()->insertSubviewBelow(tableViewMain_, buttonKeyboard());
  else
    view()->addSubview(tableViewMain_);
}

// Needs the table from addTableView. The footer starts with an empty frame, because its place
// depends on the rows; listAnswer sets it after each successful answer.
void KYDiscuzListViewController::addRefreshView(bool header) {
  const double width = tableViewMain_->bounds().size.width;
  if (header) {
    refreshViewTop_ = os::ui::PullRefreshView::make(Rect(0, -kDiscuzRefreshHeight, width, kDiscuzRefreshHeight),
                                                     os::ui::PullRefreshKind::Header);
    refreshViewTop_->setDelegate(this);
    refreshViewTop_->statusLabel()->setFont(os::ui::Font::system(11));
    refreshViewTop_->statusLabel()->setTextColor(os::ui::Color::rgba(0, 0, 0));
    tableViewMain_->addSubview(refreshViewTop_);
  }
  refreshViewBottom_ = os::ui::PullRefreshView::make(Rect(), os::ui::PullRefreshKind::Footer);
  refreshViewBottom_->setDelegate(this);
  refreshViewBottom_->statusLabel()->setFont(os::ui::Font::system(11));
  refreshViewBottom_->statusLabel()->setTextColor(os::ui::Color::rgba(0.6, 0.6, 0.6));
  tableViewMain_->addSubview(refreshViewBottom_);
}

void KYDiscuzListViewController::showListError(const std::string& text) { messageViewMain()->showImageMessage(text, 3, 0); }

// Needs the footer, which is used without a null check; only the header may be missing. The
// refresh views are put to rest for a failure too, but then the rows and the footer's frame stay
// as they were.
void KYDiscuzListViewController::listAnswer(bool success, const std::string& error) {
  lock_ = false;
  messageViewMain()->stopActivity();
  const std::size_t count = paging_->rows()->count();
  for (os::ui::PullRefreshView* view : {refreshViewTop_.get(), refreshViewBottom_.get()}) {
    if (!view) continue;
    view->dataSourceDidFinishLoading(tableViewMain_.get());
    view->refreshLastUpdatedDate();
  }
  refreshViewBottom_->setHidden(false);
  // With a complete count of 45, 40 rows keep the footer and 45 hide it. Before a count is known
  // it is 0, so an empty list hides the footer as well.
  if (static_cast<long>(count) >= paging_->pageNumber()) refreshViewBottom_->setHidden(true);
  if (showsNoContent()) imageviewNoContent()->setHidden(count != 0);
  if (!success) {
    showListError(error);
    return;
  }
  tableViewMain_->reloadData();
  // The layout must run before the content height is read, or the footer would be placed by the
  // old rows. 20 rows of 85 points put it at y 1700.
  tableViewMain_->layoutIfNeeded();
  refreshViewBottom_->setFrame(Rect(0, tableViewMain_->contentSize().height, tableViewMain_->bounds().size.width,
                                    kDiscuzRefreshHeight));
}

// Unlike listAnswer this leaves the busy flag, the rows and the footer's frame alone, and shows
// the footer even for a complete list; a pull on it then ends at once.
void KYDiscuzListViewController::resetRefreshTableOffset() {
  for (os::ui::PullRefreshView* view : {refreshViewTop_.get(), refreshViewBottom_.get()})
    if (view) view->dataSourceDidFinishLoading(tableViewMain_.get());
  refreshViewBottom_->setHidden(false);
}

void KYDiscuzListViewController::loadingSuccess(KYDiscuzBasicDataManager&, bool success,
                                                const os::Ref<os::Dictionary>& result,
                                                const std::optional<std::string>& error) {
  // Holds the page until listAnswer has returned, even if something it calls drops the last other
  // reference.
  os::Ref<os::Object> keep(this);
  listAnswer(success, success ? std::string() : KYDiscuzFailureText(result.get(), error));
}

void KYDiscuzListViewController::pullRefreshViewDidTriggerRefresh(os::ui::PullRefreshView* view) {
  if (!mayRefresh(view)) return;
  // Raised before the request starts, so the refresh views read the page as loading from here on.
  // A pull refused by mayRefresh leaves the flag and the page index untouched.
  lock_ = true;
  if (view == refreshViewTop_.get()) {
    paging_->setPageIndex(1);
  } else {
    const std::size_t count = paging_->rows()->count();
    if (static_cast<long>(count) >= paging_->pageNumber()) {
      // Nothing more to load: the footer goes back to rest rather than showing a load for ever.
      lock_ = false;
      view->dataSourceDidFinishLoading(tableViewMain_.get());
      return;
    }
    // The page index stays raised when a request fails, and the limit by row count makes up for
    // it: with 40 rows at 20 a page, a failed request for page 3 is followed by page 3 again, not
    // 4.
    paging_->setPageIndex(KYDiscuzNextPageIndex(paging_->pageIndex(), count, paging_->pageEveryNumber()));
  }
  startListRequest();
}

std::optional<double> KYDiscuzListViewController::pullRefreshViewLastUpdated(os::ui::PullRefreshView*) {
  return os::clock().unixTime();
}

double KYDiscuzListViewController::heightForRow(os::ui::TableView*, os::ui::IndexPath) {
  return KYDiscuzPostsCell::kRowHeight;
}

// An entry that is not a dictionary, a missing page maker or no navigation controller opens
// nothing, but the row is deselected in every case.
void KYDiscuzListViewController::didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) {
  os::Ref<os::Dictionary> entry = os::cast<os::Dictionary>(paging_->rows()->at(static_cast<std::size_t>(path.row)));
  const KYDiscuzOlderPages& pages = KYDiscuzOlderPages::shared();
  if (entry && pages.thread)
    if (os::ui::NavigationController* navigation = navigationController())
      if (os::Ref<os::ui::ViewController> page = pages.thread(entry, topViewMain()->labelTitle()->text()))
        navigation->pushViewController(page, true);
  table->deselectRow(path, true);
}

void KYDiscuzListViewController::scrollViewDidScroll(os::ui::ScrollView* scrollView) {
  for (os::ui::PullRefreshView* view : {refreshViewTop_.get(), refreshViewBottom_.get()})
    if (view) view->scrollViewDidScroll(scrollView);
}

void KYDiscuzListViewController::scrollViewDidEndDragging(os::ui::ScrollView* scrollView, bool) {
  if (refreshViewTop_) refreshViewTop_->scrollViewDidEndDragging(scrollView);
}
