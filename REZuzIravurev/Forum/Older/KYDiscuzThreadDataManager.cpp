/*
 * Prepares the fields of the thread page's requests, reads the posts out of a page answer and
 * turns them into markup. type_ chooses the path: resetLoaingInfo adds the fields for that
 * request, and check reads posts only when a page was asked for. The first page replaces
 * arrayMain_ and rebuilds the whole of stringContext_; a later page makes just its own rows into
 * stringLastData_ and is then joined to arrayMain_. The index in a row's links is the post's place
 * in arrayMain_, which is what storeAt takes, so markup and array must stay in step.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzThreadDataManager.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"
#include "REZuzIravurev/Forum/KYBBSPostDetailManager.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "os/foundation/Paths.h"

namespace {

using Html = KYBBSHtmlTempleteManager;

// A missing value and an explicit os::Null count alike as absent.
bool present(const os::Ref<os::Object>& value) { return value && !os::as<os::Null>(value); }

std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

}  // namespace

std::string KYDiscuzThreadDataManager::resourcePath() { return KYBBSHtmlTempleteManager::resourcePath(); }

KYDiscuzThreadStore* KYDiscuzThreadDataManager::storeAt(int index) const {
  // A negative index would become a huge number in the cast to std::size_t below, so it is
  // answered here.
  if (index < 0) return nullptr;
  return os::as<KYDiscuzThreadStore>(arrayMain_->at(static_cast<std::size_t>(index)));
}

void KYDiscuzThreadDataManager::resetLoaingInfo(os::Dictionary& info) {
  KYDiscuzBasicDataManager::resetLoaingInfo(info);
  const std::string formHash = KYCookieStore::sharedCookieStore().stringFormHash().value_or("");
  switch (type_) {
    case kPage:
      KYBBSPostDetailManager::addPageFields(info, stringTid_, pageIndex_, ordertype_);
      break;
    case kReply:
      // A held quote notice is copied into the fields entry by entry. Without one, the line naming
      // the floor is put before the text instead: messageInfo "回复3楼：\r\n" and message "hi" go out
      // as one message.
      if (dictionaryReply_) {
        for (const auto& [key, value] : *dictionaryReply_) info.set(key, value);
      } else {
        info.setText("message", os::textOf(info.object("messageInfo")) + os::textOf(info.object("message")));
      }
      KYBBSPostDetailManager::addReplyFields(info, stringTid_, text(stringFid_), formHash);
      break;
    case kFavourite:
      KYBBSPostDetailManager::addFavouriteFields(info, stringTid_, formHash);
      break;
    case kQuoteNotice: {
      // With no post at that place the id goes as nullopt; a post that has no id still gives an
      // empty string.
      KYDiscuzThreadStore* post = storeAt(pageReply_);
      KYBBSPostDetailManager::addQuoteFields(info, stringTid_, text(stringFid_),
                                             post ? std::optional<std::string>(text(post->stringId)) : std::nullopt);
      break;
    }
    default:
      break;
  }
}

bool KYDiscuzThreadDataManager::check(const os::Dictionary& reply) {
  // Replies, favourites and quote notices leave the held posts and counts as they are; the page
  // reads those answers itself.
  if (type_ != kPage) return true;
  os::Dictionary* variables = KYForumVariablesOf(reply);
  auto value = [&](const char* key) { return variables ? variables->object(key) : os::Ref<os::Object>(); };
  os::Ref<os::Object> ppp = value("ppp");
  pageEveryNumber_ = present(ppp) ? os::intValue(ppp) : kDefaultPostsPerPage;
  // A size below 1 falls back to 10 just as a missing one does, so it can serve as a divisor.
  if (pageEveryNumber_ < 1) pageEveryNumber_ = kDefaultPostsPerPage;
  os::Ref<os::Object> replies = value("replies");
  // pageNumber_ counts posts, not pages. A missing or zero value keeps the number from an earlier
  // answer.
  if (present(replies) && os::integerValue(replies) != 0) pageNumber_ = KYForumPostCount(os::integerValue(replies));
  os::Ref<os::Object> subject = value("subject"), fid = value("fid");
  stringThreadName_ = present(subject) ? std::optional<std::string>(os::textOf(subject)) : std::nullopt;
  stringFid_ = present(fid) ? std::optional<std::string>(os::textOf(fid)) : std::nullopt;
  os::Ref<os::Array> stores = os::Array::make();
  if (auto* posts = os::as<os::Array>(value("postlist")))
    for (const os::Ref<os::Object>& item : *posts) {
      os::Ref<KYDiscuzThreadStore> store = KYDiscuzThreadStore::make();
      // An entry that is no dictionary still gets an empty store, so places in the array follow
      // those in the server's list.
      if (auto* entry = os::as<os::Dictionary>(item)) store->updateWithDictionary(*entry);
      stores->add(store);
    }
  if (pageIndex_ < 2) {
    arrayMain_ = stores;
    changeContextToHtml();
  } else {
    // The rows are made before the posts are joined on, because their indexes start at the count
    // held: with 10 held, the new rows start at 10. Joined first, 10 new posts would be numbered
    // from 20.
    getHtmlDataFrom(stores.get());
    for (const os::Ref<os::Object>& store : *stores) arrayMain_->add(store);
  }
  return true;
}

const std::string& KYDiscuzThreadDataManager::templateBox() {
  if (stringBox_) return *stringBox_;
  os::readFile(resourcePath() + "/viewthread_box.html", rawBox_);
  std::optional<std::string> script = KYCookieStore::sharedCookieStore().jsFilePath();
  if (script && os::fileExists(*script))
    scriptTag_ = "<script type=\"text/javascript\" src=\"file://" + Html::escapeHtmlText(*script, true) + "\"></script>";
  // boxPlaceholders reads scriptTag_, so the tag has to be decided before this. rawBox_ itself
  // stays unfilled for changeContextToHtml.
  stringBox_ = Html::fillPlaceholders(rawBox_, boxPlaceholders());
  return *stringBox_;
}

Html::Placeholders KYDiscuzThreadDataManager::boxPlaceholders() const {
  Html::Placeholders values;
  // Without a tag the marker gets no value; being an HTML comment, it shows nothing if it stays in
  // the page.
  if (scriptTag_) values.emplace_back(kScriptMarker, *scriptTag_);
  return values;
}

std::string KYDiscuzThreadDataManager::row(const KYDiscuzThreadStore& store, int index, bool reply) {
  const std::string i = std::to_string(index);
  const std::string floor = Html::escapeHtmlText(text(store.stringPlies), false);
  // The row's own placeholder (the avatar's fallback) is filled here, before any post text is in.
  std::string html =
      "<li class=\"postnode\" ontouchstart=\"this.className='postnode postnodetouch';\" "
      "ontouchend=\"this.className='postnode';\">"
      "<div class=\"author cl\" onclick=\"viewuserinfo(0, 0);\"><div class=\"postno y xs9\">";
  html += reply ? "<font>" + floor + "</font>"
                : "<a href=\"http://replyindex=" + i + "\"><font>" + floor + "楼</font><p>回复</p></a>";
  html += "</div><div class=\"avatar z\"><a href=\"http://imageindex=" + (reply ? std::string("-1") : i) +
          "\"><img src=\"" + Html::escapeHtmlText(text(store.stringAvatarURL), true) +
          "\" width=\"32\" height=\"32\" onerror=\"this.style.backgroundImage="
          "'url(" + Html::escapeHtmlText(resourcePath(), true) + "/images/sitestyle/avatar.png)';\" /></a></div>"
          "<div class=\"profile z\"><p class=\"xs8\">" +
          Html::escapeHtmlText(text(store.stringAuther), false) + "</p><p class=\"dateline xs6\">" +
          Html::escapeHtmlText(text(store.stringDate), false) +
          "</p></div></div>"
          "<div class=\"message\" onclick=\"replybypid(0);\" ontouchstart=\"this.className='message messagetouch';\" "
          "ontouchend=\"this.className='message';\"><div class=\"triangle\"></div><div class=\"inner_triangle\"></div>" +
          text(store.stringMessage) + "</div></li>";
  return html;
}

void KYDiscuzThreadDataManager::changeContextToHtml() {
  std::string rows;
  // Something other than a store gets no row but still uses up its index.
  for (std::size_t i = 0; i < arrayMain_->count(); ++i)
    if (auto* store = os::as<KYDiscuzThreadStore>(arrayMain_->at(i))) rows += row(*store, static_cast<int>(i), false);
  const std::string content = list(rows);
  // The same list is kept twice: escaped here for a script string, and as plain HTML in the page
  // below.
  stringLastData_ = Html::escapeScriptString(content);
  // Called for what it leaves behind, rawBox_ and scriptTag_, which are both used below.
  templateBox();
  // setPageEveryNumber takes any number, so the divisor is checked again here.
  const int perPage = pageEveryNumber_ > 0 ? pageEveryNumber_ : kDefaultPostsPerPage;
  // Every marker in one pass over the template's own text: a subject holding a marker's name
  // stays that text.
  Html::Placeholders values = boxPlaceholders();
  values.emplace_back(kThreadNameMarker, Html::escapeHtmlText(text(stringThreadName_), true));
  // Rounds up to whole pages: 25 posts at 10 a page give 24 / 10 + 1 = 3, and 10 posts give 1.
  values.emplace_back(kThreadNumberMarker, std::to_string((pageNumber_ - 1) / perPage + 1));
  values.emplace_back(kThreadContextMarker, content);
  values.emplace_back(kResourcePathMarker, Html::escapeHtmlText(resourcePath(), true));
  stringContext_ = Html::fillPlaceholders(rawBox_, values);
}

bool KYDiscuzThreadDataManager::getHtmlDataFrom(const os::Array* stores) {
  if (!stores || stores->count() == 0) return false;
  const int held = static_cast<int>(arrayMain_->count());
  std::string rows;
  for (std::size_t i = 0; i < stores->count(); ++i)
    if (auto* store = os::as<KYDiscuzThreadStore>(stores->at(i))) rows += row(*store, static_cast<int>(i) + held, false);
  stringLastData_ = Html::escapeScriptString(list(rows));
  return true;
}

std::string KYDiscuzThreadDataManager::getHtmlReplyDataForm(const KYDiscuzThreadStore& store) const {
  // The 0 fills the parameter and appears nowhere in a reply row. The store is not added to
  // arrayMain_.
  return Html::escapeScriptString(list(row(store, 0, true)));
}
