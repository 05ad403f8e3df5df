/*
 * Fills the requests for thread lists, new threads and sub-boards, and reads the replies into
 * lists the tables show. In each request manager resetLoaingInfo writes the fields before sending
 * and check takes the reply apart; where a manager has a type, it picks the module or the parsing,
 * so type, page and board must be set before a load starts. List rows land in arrayMain_, which
 * cellForRow then indexes. The fallback board id and the form token come from the shared
 * KYCookieStore, so they follow the session it holds.
 */
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/KYBBSTableViewCell.h"
#include "REZuzIravurev/Forum/KYForumLoginAttempt.h"
#include "REZuzIravurev/Utility/KYUtil.h"

namespace {

// The identifier a cell is created with must equal the one passed to dequeueReusableCell, or the
// table finds nothing to reuse.
constexpr const char kPostListCellIdentifier[] = "KYBBSCell";
constexpr const char kGameListCellIdentifier[] = "KYMyordersCell";

// A value that is present and not null.
bool isGiven(const os::Ref<os::Object>& value) { return value && !os::as<os::Null>(value); }

// Missing and null both give nullopt. An empty text is not filtered out here, so the post list
// tests for it separately.
std::optional<std::string> givenText(const os::Ref<os::Object>& value) {
  if (!isGiven(value)) return std::nullopt;
  return os::textOf(value);
}

// The text "回复 %@" shows for a value the reply may lack.
std::string shownOrNull(const os::Ref<os::Object>& value) { return value ? os::textOf(value) : "(null)"; }

}  // namespace

// --- Post list.

void KYBBSPostListDataManager::setForum() {
  type_ = 0;
  pageIndex_ = 1;
  // An empty kept reply counts as none, the same test check uses before it fills dictionaryMain_.
  // Returning here skips the login and leaves stringFid_ as it was.
  if (dictionaryMain_ && dictionaryMain_->count() > 0) {
    endLoding(dictionaryMain_);
    return;
  }
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  // The login attempt comes before the board id is read, so an id it puts into the store is seen
  // by the next line.
  if (!store.getCookie()) KYForumLoginAttempt::requestForCookie();
  stringFid_ = givenText(store.stringFid());
  startLoadWithDictionary(nullptr);
}

void KYBBSPostListDataManager::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  info.setText("module", "forumdisplay");
  // A board set through setStringFid wins. The store's id is the fallback and stays in stringFid_
  // for later loads; with neither, no fid is written here.
  if (!stringFid_ || stringFid_->empty()) stringFid_ = givenText(KYCookieStore::sharedCookieStore().stringFid());
  if (stringFid_ && !stringFid_->empty()) info.setText("fid", *stringFid_);
  info.setText("ac", "nosticky");
  info.setText("page", std::to_string(pageIndex_));
}

bool KYBBSPostListDataManager::check(const os::Dictionary& reply) {
  os::Dictionary* variables = KYForumVariablesOf(reply);
  // Gives null both for a reply without variables and for a missing key, so the reads below have
  // to cope with null.
  auto valueOf = [variables](const char* key) { return variables ? variables->object(key) : nullptr; };
  // Boards, forum name and the kept reply are captured once: after a non-empty reply has been
  // copied, further type 0 pages and the type 1 lists leave them alone.
  if (type_ == 0 && (!dictionaryMain_ || dictionaryMain_->count() == 0)) {
    dictionaryMain_ = reply.copy();
    arrayForum_ = os::Array::make();
    // The game's own board goes ahead of its sub-boards. Its entry is rebuilt from top-level
    // variables so that it can be read like a sublist entry: two usable sub-boards give three
    // categories.
    os::Ref<os::Dictionary> game = os::Dictionary::make({{"fid", valueOf("appfid")},
                                                         {"name", valueOf("forum_name")},
                                                         {"posts", valueOf("posts")},
                                                         {"threads", valueOf("threads")},
                                                         {"todayposts", valueOf("todayposts")}});
    arrayForum_->add(KYBBSThreadCategory::initWithDictionary(game.get()));
    if (auto* boards = os::as<os::Array>(valueOf("sublist")))
      for (const os::Ref<os::Object>& board : *boards)
        if (auto* object = os::as<os::Dictionary>(board)) arrayForum_->add(KYBBSThreadCategory::initWithDictionary(object));
    stringForumName_ = givenText(valueOf("forum_name"));
  }
  // A size that is missing or null keeps the value of the reply before.
  if (isGiven(valueOf("perpage"))) pageNumber_ = os::intValue(valueOf("perpage"));
  if (isGiven(valueOf("tpp"))) pageEveryNumber_ = os::intValue(valueOf("tpp"));
  // Page 1 starts a new list and later pages append: with 20 rows a page, page 2 takes the list
  // from 20 to 40. Rows go in unfiltered, so cellForRow has to allow for an entry that is no
  // dictionary.
  if (pageIndex_ < 2) arrayMain_ = os::Array::make();
  if (auto* rows = os::as<os::Array>(valueOf("forum_threadlist")))
    for (const os::Ref<os::Object>& row : *rows) arrayMain_->add(row);
  return true;
}

os::Ref<os::ui::TableViewCell> KYBBSPostListDataManager::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  os::Ref<os::ui::TableViewCell> reused = table ? table->dequeueReusableCell(kPostListCellIdentifier) : nullptr;
  // A null table, an empty reuse pool and a cell of another class all end in a null cell here, and
  // a new one is made.
  os::Ref<KYBBSTableViewCell> cell = os::cast<KYBBSTableViewCell>(reused);
  if (!cell) cell = KYBBSTableViewCell::kyBBSTableViewCellWithStyle(os::ui::TableViewCellStyle::Default, kPostListCellIdentifier);
  // The row must lie below the count numberOfRows reports; the cast would turn a negative row into
  // a huge index.
  auto* row = os::as<os::Dictionary>(arrayMain_->at(static_cast<std::size_t>(path.row)));
  auto field = [row](const char* key) { return row ? row->object(key) : nullptr; };
  cell->titleLabel()->setText(os::textOf(field("subject")));
  cell->postUserLabel()->setText(os::textOf(field("author")));
  cell->postTimeLabel()->setText(KYUtil::getDateStringNoYear(os::integerValue(field("dbdateline"))));
  // An absent count reads "回复 (null)", which is also what a row that is no dictionary shows; a
  // count of 5 reads "回复 5".
  cell->replyLabel()->setText("回复 " + shownOrNull(field("replies")));
  return cell;
}

// --- New post.

void KYBBSNewPostDataManager::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  if (type_ != 0) {
    info.setText("module", "getthreadtype");
    info.setText("fid", stringFid_.value_or(""));
    // A request for thread types ends here, without the posting fields or the form token.
    return;
  }
  info.setText("module", "newthread");
  // Both bounds are tested before the list is read. With three types, 0 to 2 pick one, while -1 or
  // 3 sends no typeid. The list comes from an earlier load with a non-zero type.
  if (selectIndex_ >= 0 && static_cast<std::size_t>(selectIndex_) < arrayLists_->count())
    if (auto* threadType = os::as<os::Dictionary>(arrayLists_->at(static_cast<std::size_t>(selectIndex_))))
      info.set("typeid", threadType->object("typeid"));
  KYForumNewThreadFields(info, stringFid_);
}

// A missing board or form token is sent as empty text rather than left out.
void KYForumNewThreadFields(os::Dictionary& info, const std::optional<std::string>& fid) {
  info.setText("fid", fid.value_or(""));
  info.setText("topicsubmit", "true");
  info.setText("infloat", "1");
  info.setText("hanglekey", "fastpost");
  info.setText("formhash", KYCookieStore::sharedCookieStore().stringFormHash().value_or(""));
  info.setText("usesig", "1");
  info.setText("posting", KYUtil::timeText());
}

os::Ref<os::Array> KYForumThreadTypesOf(const os::Dictionary& reply) {
  os::Dictionary* variables = KYForumVariablesOf(reply);
  auto* types = variables ? os::as<os::Array>(variables->object("types")) : nullptr;
  if (!types) return nullptr;
  // Only objects are types: the list offered and the list a choice's typeid is read from are one.
  os::Ref<os::Array> objects = os::Array::make();
  for (const os::Ref<os::Object>& type : *types)
    if (os::as<os::Dictionary>(type)) objects->add(type);
  return objects;
}

bool KYBBSNewPostDataManager::check(const os::Dictionary& reply) {
  // A posting leaves arrayLists_ untouched, so the offered types and selectIndex_ still match
  // afterwards.
  if (type_ == 0) return true;
  os::Ref<os::Array> types = KYForumThreadTypesOf(reply);
  // A reply without a list empties the old choices and fails the load, so a typeid from the
  // previous board cannot be picked. arrayLists_ stays non-null either way.
  arrayLists_ = types ? types : os::Array::make();
  return types != nullptr;
}

// --- Game list.

void KYDiscuzGameDataManager::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  info.setText("module", "forumdisplay");
  if (std::optional<std::string> fid = givenText(KYCookieStore::sharedCookieStore().stringFid())) info.setText("fid", *fid);
}

bool KYDiscuzGameDataManager::check(const os::Dictionary& reply) {
  os::Dictionary* variables = KYForumVariablesOf(reply);
  auto* boards = variables ? os::as<os::Array>(variables->object("sublist")) : nullptr;
  // The array is set even without boards, because numberOfSections reads its count without a null
  // test.
  arrayMain_ = boards ? boards->copy() : os::Array::make();
  return true;
}

os::Ref<os::ui::TableViewCell> KYDiscuzGameDataManager::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  os::Ref<os::ui::TableViewCell> cell = table ? table->dequeueReusableCell(kGameListCellIdentifier) : nullptr;
  if (!cell) {
    cell = os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, kGameListCellIdentifier);
    // Set once when the cell is made; a reused cell keeps it.
    cell->setSelectionStyle(2);
  }
  // The section picks the board, since each section has a single row: section 3, row 0 shows entry
  // 3.
  auto* board = os::as<os::Dictionary>(arrayMain_->at(static_cast<std::size_t>(path.section)));
  cell->textLabel()->setText(board ? os::textOf(board->object("name")) : std::string());
  return cell;
}

// --- Profile.

os::Ref<KYDiscuzPersonalStore> KYBBSAccountDataManager::BBSUserInfo() {
  return KYCookieStore::sharedCookieStore().getStore();
}
