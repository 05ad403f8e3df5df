/*
 * Sets up three lists that share one kind of manager: a forum's sticky threads, the user's own
 * threads and the user's favourites. Their viewDidLoad() methods call setUpList() with a request
 * type and then startFirstRequest(). The favourites page goes further: it is its own table source
 * and sends removals through the same manager by switching its type. That type tells
 * loadingSuccess() how to read an answer, so it has to match the running request, while lock_
 * keeps a removal from starting during another request.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzSearchPlusListViewControllers.h"

#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsCell.h"

namespace {

constexpr const char kDiscuzLoadingText[] = "加载中";
// The "messageval" text that counts as a successful removal; it is compared exactly.
constexpr const char kDiscuzRemovedValue[] = "favorite_delete_succeed";

}  // namespace

// ---- the shared set-up ----

void KYDiscuzSearchPlusListViewController::setUpList(int type, const std::string& title, bool pageIsSource,
                                                     bool tableOnTop) {
  dataManagerMain_ = KYDiscuzSearchPlusDataManager::initWithUrl(KYForumEntryPoint());
  setManager(dataManagerMain_, *dataManagerMain_);
  dataManagerMain_->setType(type);
  // This base class is not a data source itself, so the cast looks for the interface in the actual
  // page at run time. It gives null if a page passes pageIsSource without implementing it.
  addTableView(pageIsSource ? dynamic_cast<os::ui::TableViewDataSource*>(this) : dataManagerMain_.get(), 46, !tableOnTop);
  addRefreshView(true);
  topViewMain()->setTitle(title);
  topViewMain()->addLeftButtonSetting(false);
}

// The parameters may be null when the type alone describes the request.
void KYDiscuzSearchPlusListViewController::startFirstRequest(const os::Dictionary* parameters) {
  dataManagerMain_->startLoadWithDictionary(parameters);
  messageViewMain()->showActivityWithMessage(kDiscuzLoadingText);
}

// ---- sticky threads ----

void KYDiscuzTopPostsViewController::viewDidLoad() {
  KYDiscuzSearchPlusListViewController::viewDidLoad();
  setUpList(KYDiscuzSearchPlusDataManager::kSticky, "查看置顶", false, false);
  dataManagerMain_->setPageIndex(1);
  // This list's first request leaves the page free: a pull may start another meanwhile.
  startFirstRequest(fidParameters().get());
}

os::Ref<os::Dictionary> KYDiscuzTopPostsViewController::fidParameters() const {
  os::Ref<os::Dictionary> parameters = os::Dictionary::make();
  if (stringFid_) parameters->setText("fid", *stringFid_);
  return parameters;
}

// The inherited version sends no parameters, so a refresh through it would lose the forum id.
void KYDiscuzTopPostsViewController::startListRequest() {
  dataManagerMain_->startLoadWithDictionary(fidParameters().get());
}

// ---- own threads ----

void KYDiscuzMyPostsViewController::viewDidLoad() {
  KYDiscuzSearchPlusListViewController::viewDidLoad();
  setUpList(KYDiscuzSearchPlusDataManager::kMyThreads, "我的帖子", false, false);
  dataManagerMain_->setPageEveryNumber(20);
  // Raised before the request goes out, so the page counts as busy from the start.
  lock_ = true;
  startFirstRequest(nullptr);
}

// ---- favourites ----

KYDiscuzMyCollectViewController::~KYDiscuzMyCollectViewController() {
  // The table holds this page as its data source and may outlive it; it is null when the view was
  // never loaded.
  if (tableViewMain_) tableViewMain_->setDataSource(nullptr);
}

void KYDiscuzMyCollectViewController::viewDidLoad() {
  KYDiscuzSearchPlusListViewController::viewDidLoad();
  setUpList(KYDiscuzSearchPlusDataManager::kFavourites, "我的收藏", true, true);
  dataManagerMain_->setPageEveryNumber(20);
  lock_ = true;
  startFirstRequest(nullptr);
}

void KYDiscuzMyCollectViewController::startListRequest() {
  // A removal leaves the manager on kRemoveFavourite. Without this reset the next refresh would go
  // out as a removal, and its answer would be read as one.
  dataManagerMain_->setType(KYDiscuzSearchPlusDataManager::kFavourites);
  dataManagerMain_->startLoadWithDictionary(nullptr);
}

int KYDiscuzMyCollectViewController::numberOfRows(os::ui::TableView*, int) {
  // The table counts the manager's own array, so removing a row means changing both together.
  return static_cast<int>(dataManagerMain_->rows()->count());
}

os::Ref<os::ui::TableViewCell> KYDiscuzMyCollectViewController::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  // These cells keep the layout of their creation (no page width is handed to them).
  os::Ref<KYDiscuzPostsCell> cell =
      KYDiscuzPostsCell::listCell(table, KYDiscuzSearchPlusDataManager::kCellIdentifier, path.row, std::nullopt, 0.2);
  // updateWithCollect() does not use the cell's stored page width, so leaving it unset above does
  // no harm here.
  if (auto* entry = os::as<os::Dictionary>(dataManagerMain_->rows()->at(static_cast<std::size_t>(path.row))))
    cell->updateWithCollect(entry);
  return cell;
}

void KYDiscuzMyCollectViewController::commitEditingStyle(os::ui::TableView*, os::ui::TableViewCellEditingStyle style,
                                                         os::ui::IndexPath path) {
  // While lock_ is set a delete is dropped, not queued. This keeps indexPathRemove_ and the
  // manager's type tied to a single removal.
  if (style != os::ui::TableViewCellEditingStyle::Delete || lock_) return;
  auto* entry = os::as<os::Dictionary>(dataManagerMain_->rows()->at(static_cast<std::size_t>(path.row)));
  if (!entry) return;
  lock_ = true;
  // The row stays in the list until the server confirms; its position is kept for removalAnswer().
  indexPathRemove_ = path;
  // The type must be switched before the load starts, since it selects the request and later
  // routes the answer.
  dataManagerMain_->setType(KYDiscuzSearchPlusDataManager::kRemoveFavourite);
  os::Ref<os::Dictionary> parameters = os::Dictionary::make();
  parameters->set("favorite", entry->object("favid"));
  dataManagerMain_->startLoadWithDictionary(parameters.get());
}

void KYDiscuzMyCollectViewController::loadingSuccess(KYDiscuzBasicDataManager& manager, bool success,
                                                     const os::Ref<os::Dictionary>& result,
                                                     const std::optional<std::string>& error) {
  // Holds the page until the answer is handled, even if the handling drops the last other
  // reference.
  os::Ref<os::Object> keep(this);
  if (dataManagerMain_->type() == KYDiscuzSearchPlusDataManager::kRemoveFavourite)
    removalAnswer(success, result, error);
  else
    KYDiscuzSearchPlusListViewController::loadingSuccess(manager, success, result, error);
}

void KYDiscuzMyCollectViewController::removalAnswer(bool success, const os::Ref<os::Dictionary>& result,
                                                    const std::optional<std::string>& error) {
  // The removal was this page's one request: the page is free again (the refresh views were
  // not involved).
  lock_ = false;
  messageViewMain()->stopActivity();
  // On failure the row stays. The remembered position is left as it is and gets overwritten by the
  // next delete.
  if (!success || !result) {
    messageViewMain()->showImageMessage(KYDiscuzFailureText(result.get(), error), 3, 0);
    return;
  }
  os::Dictionary* message = KYForumMessageOf(*result);
  // An answer without a message gives an empty value, which differs from the success text and so
  // leaves the row in place.
  const std::string value = message ? os::textOf(message->object("messageval")) : std::string();
  const std::string text = message ? os::textOf(message->object("messagestr")) : std::string();
  if (value != kDiscuzRemovedValue) {
    messageViewMain()->showImageMessage(text, 3, 0);
    return;
  }
  messageViewMain()->showImageMessage(text, 3, 1);
  os::Array& rows = *dataManagerMain_->rows();
  // The position is checked against the current array. With 3 rows, row 2 passes and 2 rows
  // remain; with only 2 rows left, row 2 is skipped.
  if (indexPathRemove_ && static_cast<std::size_t>(indexPathRemove_->row) < rows.count()) {
    // The array shrinks before the table is told, because numberOfRows() reads it and would
    // otherwise still count the deleted row.
    rows.removeAt(static_cast<std::size_t>(indexPathRemove_->row));
    tableViewMain_->deleteRows({*indexPathRemove_});
  }
  indexPathRemove_.reset();
  // Removing the last favourite triggers no list request, so the no-content picture is shown from
  // here.
  if (rows.count() == 0) imageviewNoContent()->setHidden(false);
}
