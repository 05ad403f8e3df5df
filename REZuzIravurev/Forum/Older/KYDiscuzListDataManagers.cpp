/*
 * Builds the requests for the older forum's thread lists and turns the replies into table rows.
 * Each manager first adds its own fields to the base class's request in resetLoaingInfo, then
 * takes page sizes and rows from the reply in check, where a transport failure is refused before
 * any state changes. pageIndex_ ties the two steps together: it is sent as the page and later
 * decides whether rows are replaced or extended, so it has to stay the same while a request is
 * under way. The form hash and the forum id come from the shared cookie store.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzListDataManagers.h"

#include <algorithm>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsCell.h"

namespace {

constexpr int kDiscuzDefaultPageSize = 20;

// A missing value and an explicit null object both count as not given.
bool discuzIsGiven(const os::Ref<os::Object>& value) { return value && !os::as<os::Null>(value); }

os::Ref<os::Object> discuzVariable(const os::Dictionary& reply, const char* key) {
  os::Dictionary* variables = KYForumVariablesOf(reply);
  return variables ? variables->object(key) : nullptr;
}

// A reply for a page below 2 replaces the rows (no list at all empties them); a later page
// extends them.
void discuzTakeRows(os::Ref<os::Array>& rows, const os::Dictionary& reply, int pageIndex) {
  auto* list = os::as<os::Array>(discuzVariable(reply, "forum_threadlist"));
  if (pageIndex < 2) {
    // The copy keeps rows added by later pages out of the reply's own array, which setForum may
    // hand on again.
    rows = list ? list->copy() : os::Array::make();
    return;
  }
  if (list)
    for (const os::Ref<os::Object>& row : *list) rows->add(row);
}

std::string discuzFormHash() { return KYCookieStore::sharedCookieStore().stringFormHash().value_or(""); }

}  // namespace

// Gives the page after the current one, but at most one past the pages that the loaded rows fill.
// With 45 rows at 20 a page, 44 / 20 + 2 = 4, so page 3 leads to 4; with 20 rows the limit is 2,
// so page 5 leads back to 2. Zero rows are handled first because count - 1 would wrap around in an
// unsigned type, and a page size of zero or less falls back to 20.
int KYDiscuzNextPageIndex(int pageIndex, std::size_t count, int pageEveryNumber) {
  if (count == 0) return pageIndex + 1;
  const std::size_t perPage = pageEveryNumber > 0 ? static_cast<std::size_t>(pageEveryNumber) : kDiscuzDefaultPageSize;
  const std::size_t filled = (count - 1) / perPage + 2;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(pageIndex + 1, 0)), filled));
}

bool KYDiscuzIsTransportFailure(const os::Dictionary& reply) { return reply.contains("error"); }

// The caller's error wins over the reply's own "error" text; the general network message is the
// last resort.
std::string KYDiscuzFailureText(const os::Dictionary* reply, const std::optional<std::string>& error) {
  if (error) return *error;
  if (reply && reply->contains("error")) return os::textOf(reply->object("error"));
  return kKYForumNetworkError;
}

std::optional<std::string> KYDiscuzGivenText(const os::Ref<os::Object>& value) {
  if (!discuzIsGiven(value)) return std::nullopt;
  return os::textOf(value);
}

os::Ref<os::ui::TableViewCell> KYDiscuzPaging::threadCell(os::ui::TableView* table, const char* identifier,
                                                         os::ui::IndexPath path) const {
  os::Ref<KYDiscuzPostsCell> cell = KYDiscuzPostsCell::listCell(table, identifier, path.row, pointX_, 0.07);
  // An entry that isn't a dictionary skips the update, but the table still gets a cell for its
  // row.
  if (auto* entry = os::as<os::Dictionary>(rows()->at(static_cast<std::size_t>(path.row)))) cell->updateWithDictionary(entry);
  return cell;
}

// --- Forum threads.

void KYDiscuzPostsDataManager::setForum() {
  type_ = 0;
  pageIndex_ = 1;
  stringFid_ = KYDiscuzGivenText(KYCookieStore::sharedCookieStore().stringFid());
  // A first reply kept by check is handed to endLoding again in place of a new request. The extra
  // reference keeps the manager alive should that call lead to its release.
  if (dictionaryMain_) {
    os::Ref<KYDiscuzPostsDataManager> keep(this);
    endLoding(dictionaryMain_);
    return;
  }
  startLoadWithDictionary(nullptr);
}

void KYDiscuzPostsDataManager::resetLoaingInfo(os::Dictionary& info) {
  KYDiscuzBasicDataManager::resetLoaingInfo(info);
  info.setText("module", "forumdisplay");
  // An id already held is kept; the store is asked only when there is none, and without one the
  // request carries no "fid".
  if (!stringFid_) stringFid_ = KYDiscuzGivenText(KYCookieStore::sharedCookieStore().stringFid());
  if (stringFid_) info.setText("fid", *stringFid_);
  info.setText("ac", "nosticky");
  info.setText("page", std::to_string(pageIndex_));
}

bool KYDiscuzPostsDataManager::check(const os::Dictionary& reply) {
  if (KYDiscuzIsTransportFailure(reply)) return false;
  // Only the first accepted reply of type 0 sets the sub-forums and the forum's name; later ones
  // change just the page sizes and rows. Entries that aren't dictionaries are left out of
  // arrayForum_.
  if (type_ == 0 && !dictionaryMain_) {
    dictionaryMain_ = reply.copy();
    auto* boards = os::as<os::Array>(discuzVariable(reply, "sublist"));
    arrayForum_ = os::Array::make();
    if (boards)
      for (const os::Ref<os::Object>& board : *boards)
        if (os::as<os::Dictionary>(board)) arrayForum_->add(board);
    stringForumName_ = KYDiscuzGivenText(discuzVariable(reply, "forum_name"));
  }
  // A size missing from the reply leaves the earlier value standing, unlike in the search manager,
  // which goes back to its defaults.
  if (os::Ref<os::Object> perPage = discuzVariable(reply, "perpage"); discuzIsGiven(perPage))
    pageNumber_ = os::intValue(perPage);
  if (os::Ref<os::Object> tpp = discuzVariable(reply, "tpp"); discuzIsGiven(tpp)) pageEveryNumber_ = os::intValue(tpp);
  discuzTakeRows(arrayMain_, reply, pageIndex_);
  return true;
}

// --- Search, favourites, own threads, removal, sticky threads.

void KYDiscuzSearchPlusDataManager::resetLoaingInfo(os::Dictionary& info) {
  KYDiscuzBasicDataManager::resetLoaingInfo(info);
  const std::string page = std::to_string(pageIndex_);
  // Search and removal are the two requests that carry the form hash. An unknown type sends the
  // base class's fields alone.
  switch (type_) {
    case kSearch:
      info.setText("module", "search");
      info.setText("searchsubmit", "true");
      info.setText("formhash", discuzFormHash());
      info.setText("srchtype", "title");
      info.setText("srhlocality", "forum::index");
      info.setText("srchtxt", stringSearchData_);
      info.setText("page", page);
      break;
    case kFavourites:
      info.setText("module", "myfavthread");
      info.setText("page", page);
      break;
    case kMyThreads:
      info.setText("module", "mythread");
      info.setText("page", page);
      break;
    case kRemoveFavourite:
      info.setText("module", "canfavthread");
      info.setText("formhash", discuzFormHash());
      info.setText("delfavorite", "true");
      break;
    case kSticky:
      info.setText("module", "forumdisplay");
      info.setText("ac", "sticky");
      info.setText("page", page);
      break;
    default:
      break;
  }
}

bool KYDiscuzSearchPlusDataManager::check(const os::Dictionary& reply) {
  if (KYDiscuzIsTransportFailure(reply)) return false;
  // Leaves before the rows are touched: on a page below 2, a reply without a thread list would
  // otherwise empty the list on show.
  if (type_ == kRemoveFavourite) return true;
  os::Ref<os::Object> tpp = discuzVariable(reply, "tpp");
  pageEveryNumber_ = discuzIsGiven(tpp) ? os::intValue(tpp) : kDiscuzDefaultPageSize;
  os::Ref<os::Object> perPage = discuzVariable(reply, "perpage");
  pageNumber_ = discuzIsGiven(perPage) ? os::intValue(perPage) : 0;
  discuzTakeRows(arrayMain_, reply, pageIndex_);
  return true;
}
