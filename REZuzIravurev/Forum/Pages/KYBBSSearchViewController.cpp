/*
 * Runs the search page from typed keyword to paged result list. The field hands its text to
 * searchWithKeyword, which checks it, sets the data source back to page one and starts a load;
 * loadingSuccess then redraws the list and releases the flags. The data source also supplies the
 * table's rows, so a change to its array has to be followed by a table reload. A pull on the
 * footer takes a second path through fetchMorePostData and ends in the same loadingSuccess, where
 * shouldLoadMore_ tells the two apart.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSSearchViewController.h"

#include "REZuzIravurev/Forum/KYBBSBaseDataManager.h"
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPullForMore.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"

// ---- the search field ----

KYSearchField::KYSearchField(const os::ui::Rect& frame) : os::ui::View(frame) {
  searchTextField_ = KYUIGenerator::kyUIGenerator()->kyBorderedTextFieldWithFrame(os::ui::Rect());
  searchTextField_->setTextStartX(10);
  searchTextField_->setDelegate(this);
  searchBtn_ = KYUIGenerator::kyUIGenerator()->kyCustomButtonWithFrame(
      os::ui::Rect(0, 0, 37, 27), KYResourceBundle::image("btn_search_normal.png"),
      KYResourceBundle::image("btn_search_highlight.png"));
  searchBtn_->addTarget(this, [this](os::ui::Control*, unsigned) { buttonDidTapped(); }, os::ui::kControlEventTouchUpInside);
  addSubview(searchTextField_);
  addSubview(searchBtn_);
  // The text field was made with an empty frame, so this call gives it its first real size. Called
  // from the constructor, it runs this class's own version, and both subviews must exist by then.
  layoutSubviews();
}

// The text field is reference counted and may outlive this view, so its pointer back is cut here.
KYSearchField::~KYSearchField() { searchTextField_->setDelegate(nullptr); }

void KYSearchField::setPlaceholder(const std::string& text) {
  placeholder_ = text;
  searchTextField_->setPlaceholder(text);
}

void KYSearchField::layoutSubviews() {
  os::ui::Size size = bounds().size;
  os::ui::Size button = searchBtn_->frame().size;
  // The field runs 3 points under the button so that no gap shows. With bounds of 528 x 27 and a
  // button 37 wide, the field is 528 - 37 + 3 = 494 wide and the button starts at 494 - 3 = 491,
  // ending exactly at 528.
  searchTextField_->setFrame(os::ui::Rect(0, 0.5, size.width - button.width + 3, size.height - 1));
  searchBtn_->setFrame(os::ui::Rect(searchTextField_->frame().maxX() - 3, 0, button.width, button.height));
}

void KYSearchField::endEditing() {
  // The keyboard notification goes out just when this field really held the keyboard.
  if (!searchTextField_->isFirstResponder()) return;
  searchTextField_->resignFirstResponder();
  KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(searchTextField_.get());
}

void KYSearchField::buttonDidTapped() {
  os::Ref<os::Object> keep(this);
  endEditing();
  if (KYSearchFieldDelegate* d = delegate()) d->searchWithKeyword(searchTextField_->text());
}

bool KYSearchField::textFieldShouldReturn(os::ui::TextField*) {
  // The delegate's search may drop the last outside reference to this field, and endEditing still
  // uses the members afterwards; `keep` holds the field until the return.
  os::Ref<os::Object> keep(this);
  if (KYSearchFieldDelegate* d = delegate()) d->searchWithKeyword(searchTextField_->text());
  endEditing();
  return true;
}

// ---- the page ----

KYBBSSearchViewController::KYBBSSearchViewController(int type) {
  dataSource_ = KYBBSBaseDatasource::kyBBSDatasourceType(type, KYForumEntryPoint());
  if (dataSource_) {
    dataSource_->setDelegate(this);
    dataSource_->setPageIndex(1);
  }
}

KYBBSSearchViewController::~KYBBSSearchViewController() {
  if (dataSource_) dataSource_->setDelegate(nullptr);
  // The list and the field are null when the page goes away before viewDidLoad has run.
  if (infoListView_) infoListView_->setDelegate(nullptr);
  if (searchField_) searchField_->setDelegate(nullptr);
}

void KYBBSSearchViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  infoListView_ = KYBBSInfoListView::kyBBSInfoListView();
  infoListView_->setDelegate(this);
  infoListView_->tableView()->setDataSource(dataSource_.get());
  infoListView_->topBar()->setIsBackbutton(true);
  searchField_ = os::make<KYSearchField>(os::ui::Rect(0, 0, 528, 27));
  searchField_->setPlaceholder("输入关键字...");
  searchField_->setDelegate(this);
  infoListView_->topBar()->setTitleView(searchField_);
  view()->addSubview(infoListView_);
  infoListView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBBSSearchViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  // A rotation can arrive before the view is loaded, when there is no list to lay out yet.
  if (infoListView_) infoListView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBBSSearchViewController::checkForm(const std::optional<std::string>& text, const std::function<void()>& then) {
  // Plain spaces are dropped and other blanks, such as tabs, count as text: "a b" becomes "ab", "
  // " becomes empty. An empty result returns before the clearing below, so the rows already shown
  // stay. `then` runs before this method returns.
  keyword_.clear();
  for (char c : text.value_or(""))
    if (c != ' ') keyword_ += c;
  if (keyword_.empty()) {
    KYMessageTipView::showHUDAddedTo(infoListView_.get(), std::string("关键字不能为空"));
    return;
  }
  dataSource_->arrayMain()->clear();
  infoListView_->tableView()->reloadData();
  then();
}

void KYBBSSearchViewController::searchWithKeyword(const std::optional<std::string>& text) {
  if (!dataSource_) return;
  // Tested ahead of checkForm, so a search without a network leaves the keyword and the shown rows
  // as they were.
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  checkForm(text, [this, text] {
    if (isSearching_) return;
    isSearching_ = true;
    shouldLoadMore_ = false;
    dataSource_->setPageIndex(1);
    // The text goes out as typed, inner spaces included, not as the stripped keyword_. A data
    // source of another kind is loaded without a keyword.
    if (auto* search = dynamic_cast<KYBBSSearchDatasource*>(dataSource_.get())) search->setKeyword(text);
    os::ui::ProgressOverlay::showOn(infoListView_.get(), true);
    dataSource_->startLoadWithDictionary(nullptr);
  });
}

void KYBBSSearchViewController::bottomPullRefreshTriggered(os::ui::BottomPullRefreshManager* footer) {
  KYBBSPullForMore(this, isRefreshing_, footer, kLoadMoreDelay);
}

void KYBBSSearchViewController::fetchMorePostData() {
  shouldLoadMore_ = true;
  dataSource_->setPageIndex(dataSource_->pageIndex() + 1);
  // pageNumber is compared with the rows held, so it acts as the total: 20 rows of 45 load another
  // page, 45 of 45 do not. In that case no reply will come to clear isRefreshing_, so it is
  // cleared here.
  if (static_cast<int>(dataSource_->arrayMain()->count()) < dataSource_->pageNumber())
    dataSource_->startLoadWithDictionary(nullptr);
  else
    isRefreshing_ = false;
}

void KYBBSSearchViewController::loadingSuccess(KYBBSBaseDatasource& datasource, bool success,
                                               const os::Ref<KYBBSPostSetting>&, const std::optional<std::string>&) {
  os::Ref<KYBBSSearchViewController> keep(this);
  isRefreshing_ = false;
  os::ui::ProgressOverlay::hideAllOn(infoListView_.get(), false);
  os::ui::TableView* table = infoListView_->tableView();
  os::ui::BottomPullRefreshManager* footer = infoListView_->bottomPullRefreshManager();
  const std::size_t rows = datasource.arrayMain()->count();
  const bool more = static_cast<int>(rows) < datasource.pageNumber();
  footer->setPullRefreshViewVisible(more);
  if (success) {
    table->reloadData();
    // The first page of a search starts at the top, while a further page keeps the player's place.
    // The reload has to come first, and an empty table has no row 0 to scroll to.
    if (!shouldLoadMore_ && rows > 0) table->scrollToRow(os::ui::IndexPath{0, 0}, false);
    if (more) footer->tableViewReloadFinished();
    if (rows == 0) KYMessageTipView::showInTopWindowWithMessage(std::string("没有相关结果"));
  } else {
    // Takes back the step fetchMorePostData made: a failed page 3 returns the index to 2, so the
    // next pull asks for 3 again. Page 1 stays 1.
    if (datasource.pageIndex() > 1) datasource.setPageIndex(datasource.pageIndex() - 1);
    footer->tableViewReloadFinished();
    KYMessageTipView::showHUDAddedTo(infoListView_.get(),
                                     std::string(keyword_.empty() ? "关键字不能为空" : "请求失败请重试"));
  }
  isSearching_ = false;
}

void KYBBSSearchViewController::viewWillAppear(bool animated) {
  KYBaseViewController::viewWillAppear(animated);
  // Without a data source the method leaves early and the shared refresh flag stays set.
  if (!KYBBSBaseDataManager::needRefresh() || !dataSource_) return;
  dataSource_->setPageIndex(1);
  // With the total at 0, fetchMorePostData finds no further rows to ask for until the data source
  // has a new total.
  dataSource_->setPageNumber(0);
  dataSource_->startLoadWithDictionary(nullptr);
  KYBBSBaseDataManager::setNeedRefresh(false);
}

void KYBBSSearchViewController::didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) {
  table->deselectRow(path, true);
  // Table rows match the array one to one. An entry that is no dictionary casts to null and the
  // tap opens nothing.
  os::Ref<os::Dictionary> item = os::cast<os::Dictionary>(dataSource_->arrayMain()->at(static_cast<std::size_t>(path.row)));
  if (!item) return;
  if (os::ui::NavigationController* navigation = navigationController())
    navigation->pushViewController(
        KYBBSPostDetailViewController::initWithDictionary(item, os::textOf(item->object("subject"))), true);
}

void KYBBSSearchViewController::scrollViewDidScroll(os::ui::ScrollView*) {
  infoListView_->bottomPullRefreshManager()->tableViewScrolled();
}

void KYBBSSearchViewController::scrollViewDidEndDragging(os::ui::ScrollView*, bool) {
  infoListView_->bottomPullRefreshManager()->tableViewReleased();
}

void KYBBSSearchViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}
