#include "REZuzIravurev/Forum/Older/KYDiscuzThreadDataManager.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Paths.h"

namespace {

using Html = KYBBSHtmlTempleteManager;

bool present(const os::Ref<os::Object>& value) { return value && !os::as<os::Null>(value); }

std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

}  // namespace

std::string KYDiscuzThreadDataManager::resourcePath() { return KYBBSHtmlTempleteManager::resourcePath(); }

KYDiscuzThreadStore* KYDiscuzThreadDataManager::storeAt(int index) const {
  if (index < 0) return nullptr;
  return os::as<KYDiscuzThreadStore>(arrayMain_->at(static_cast<std::size_t>(index)));
}

void KYDiscuzThreadDataManager::resetLoaingInfo(os::Dictionary& info) {
  KYDiscuzBasicDataManager::resetLoaingInfo(info);
  const std::string formHash = KYCookieStore::sharedCookieStore().stringFormHash().value_or("");
  switch (type_) {
    case kPage:
      info.setText("module", "viewthread");
      info.setText("tid", stringTid_);
      info.setText("page", std::to_string(pageIndex_));
      if (ordertype_) info.setText("ordertype", "1");
      break;
    case kReply:
      if (dictionaryReply_) {
        for (const auto& [key, value] : *dictionaryReply_) info.set(key, value);
      } else {
        info.setText("message", os::textOf(info.object("messageInfo")) + os::textOf(info.object("message")));
      }
      info.setText("module", "sendreply");
      info.setText("tid", stringTid_);
      info.setText("fid", text(stringFid_));
      info.setText("formhash", formHash);
      info.setText("replysubmit", "true");
      info.setText("infloat", "1");
      info.setText("usesig", "1");
      info.setText("hanglekey", "fastpost");
      info.setText("posting", KYUtil::timeText());
      break;
    case kFavourite:
      info.setText("module", "favthread");
      info.setText("id", stringTid_);
      info.setText("formhash", formHash);
      info.setText("favoritesubmit", "true");
      break;
    case kQuoteNotice:
      info.setText("module", "getreplycontent");
      info.setText("tid", stringTid_);
      info.setText("fid", text(stringFid_));
      info.setText("hanglekey", "reply");
      info.setText("infloat", "1");
      if (KYDiscuzThreadStore* post = storeAt(pageReply_)) info.setText("repquote", text(post->stringId));
      info.setText("inajax", "1");
      break;
    default:
      break;
  }
}

bool KYDiscuzThreadDataManager::check(const os::Dictionary& reply) {
  if (type_ != kPage) return true;
  os::Dictionary* variables = KYForumVariablesOf(reply);
  auto value = [&](const char* key) { return variables ? variables->object(key) : os::Ref<os::Object>(); };
  os::Ref<os::Object> ppp = value("ppp");
  pageEveryNumber_ = present(ppp) ? os::intValue(ppp) : kDefaultPostsPerPage;
  if (pageEveryNumber_ < 1) pageEveryNumber_ = kDefaultPostsPerPage;
  os::Ref<os::Object> replies = value("replies");
  if (present(replies) && os::intValue(replies) != 0) pageNumber_ = os::intValue(replies) + 1;
  os::Ref<os::Object> subject = value("subject"), fid = value("fid");
  stringThreadName_ = present(subject) ? std::optional<std::string>(os::textOf(subject)) : std::nullopt;
  stringFid_ = present(fid) ? std::optional<std::string>(os::textOf(fid)) : std::nullopt;
  os::Ref<os::Array> stores = os::Array::make();
  if (auto* posts = os::as<os::Array>(value("postlist")))
    for (const os::Ref<os::Object>& item : *posts) {
      os::Ref<KYDiscuzThreadStore> store = KYDiscuzThreadStore::make();
      if (auto* entry = os::as<os::Dictionary>(item)) store->updateWithDictionary(*entry);
      stores->add(store);
    }
  if (pageIndex_ < 2) {
    arrayMain_ = stores;
    changeContextToHtml();
  } else {
    getHtmlDataFrom(stores.get());
    for (const os::Ref<os::Object>& store : *stores) arrayMain_->add(store);
  }
  return true;
}

const std::string& KYDiscuzThreadDataManager::templateBox() {
  if (stringBox_) return *stringBox_;
  std::string box;
  os::readFile(resourcePath() + "/viewthread_box.html", box);
  std::optional<std::string> script = KYCookieStore::sharedCookieStore().jsFilePath();
  if (script && os::fileExists(*script))
    Html::replaceOccurrences(box, kScriptMarker, "<script type=\"text/javascript\" src=\"file://" +
                                                     Html::escapeHtmlText(*script, true) + "\"></script>");
  stringBox_ = std::move(box);
  return *stringBox_;
}

std::string KYDiscuzThreadDataManager::row(const KYDiscuzThreadStore& store, int index, bool reply) {
  const std::string i = std::to_string(index);
  const std::string floor = Html::escapeHtmlText(text(store.stringPlies), false);
  std::string html =
      "<li class=\"postnode\" ontouchstart=\"this.className='postnode postnodetouch';\" "
      "ontouchend=\"this.className='postnode';\">"
      "<div class=\"author cl\" onclick=\"viewuserinfo(0, 0);\"><div class=\"postno y xs9\">";
  html += reply ? "<font>" + floor + "</font>"
                : "<a href=\"http://replyindex=" + i + "\"><font>" + floor + "楼</font><p>回复</p></a>";
  html += "</div><div class=\"avatar z\"><a href=\"http://imageindex=" + (reply ? std::string("-1") : i) +
          "\"><img src=\"" + Html::escapeHtmlText(text(store.stringAvatarURL), true) +
          "\" width=\"32\" height=\"32\" onerror=\"this.style.backgroundImage="
          "'url([KYResourcePath]/images/sitestyle/avatar.png)';\" /></a></div>"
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
  for (std::size_t i = 0; i < arrayMain_->count(); ++i)
    if (auto* store = os::as<KYDiscuzThreadStore>(arrayMain_->at(i))) rows += row(*store, static_cast<int>(i), false);
  const std::string content = list(rows);
  stringLastData_ = Html::escapeScriptString(content);
  std::string page = templateBox();
  Html::replaceOccurrences(page, kThreadNameMarker, Html::escapeHtmlText(text(stringThreadName_), false));
  const int perPage = pageEveryNumber_ > 0 ? pageEveryNumber_ : kDefaultPostsPerPage;
  Html::replaceOccurrences(page, kThreadNumberMarker, std::to_string((pageNumber_ - 1) / perPage + 1));
  Html::replaceOccurrences(page, kThreadContextMarker, content);
  Html::replaceOccurrences(page, kResourcePathMarker, resourcePath());
  stringContext_ = std::move(page);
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
  return Html::escapeScriptString(list(row(store, 0, true)));
}
