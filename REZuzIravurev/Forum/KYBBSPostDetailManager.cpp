/*
 * Writes the requests of a thread's page (view, reply, quote, favourite) and turns view replies
 * into the HTML it shows. type_ picks the module in resetLoaingInfo, and check parses only views;
 * replies and quotes rely on the fid and posts a view leaves behind, so a view has to succeed
 * first. The template manager is shared and has one thread array, so pagePosts_ keeps this page's
 * copy, put in before further rows are rendered and copied back afterwards.
 */
#include "REZuzIravurev/Forum/KYBBSPostDetailManager.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Utility/KYUtil.h"

namespace {

constexpr int kDefaultPostsPerPage = 10;

bool isTextOrNumber(const os::Ref<os::Object>& value) { return os::as<os::String>(value) || os::as<os::Number>(value); }

}  // namespace

KYBBSPostDetailManager::KYBBSPostDetailManager(std::string url, std::string tid, std::optional<std::string> title)
    : KYBBSBaseDataManager(std::move(url)), stringTid_(std::move(tid)), stringThreadName_(std::move(title)) {}

// A quote needs an existing entry of pagePosts_: with three posts, 0 to 2 may be sent and 3 may
// not. resetLoaingInfo reads the list by the same index, so this must hold before a quote is
// loaded.
bool KYBBSPostDetailManager::canSend() const {
  return type_ != kQuote || (pageReply_ >= 0 && static_cast<std::size_t>(pageReply_) < pagePosts_->count());
}

void KYBBSPostDetailManager::addPageFields(os::Dictionary& info, const std::string& tid, int page, bool newestFirst) {
  info.setText("module", "viewthread");
  info.setText("tid", tid);
  info.setText("page", std::to_string(page));
  // The key is left out for the other order rather than sent as 0.
  if (newestFirst) info.setText("ordertype", "1");
}

void KYBBSPostDetailManager::addReplyFields(os::Dictionary& info, const std::string& tid, const std::string& fid,
                                            const std::string& formHash) {
  info.setText("module", "sendreply");
  info.setText("tid", tid);
  info.setText("fid", fid);
  info.setText("formhash", formHash);
  info.setText("replysubmit", "true");
  info.setText("infloat", "1");
  info.setText("usesig", "1");
  info.setText("hanglekey", "fastpost");
  info.setText("posting", KYUtil::timeText());
}

void KYBBSPostDetailManager::addFavouriteFields(os::Dictionary& info, const std::string& tid, const std::string& formHash) {
  info.setText("module", "favthread");
  info.setText("id", tid);
  info.setText("formhash", formHash);
  info.setText("favoritesubmit", "true");
}

void KYBBSPostDetailManager::addQuoteFields(os::Dictionary& info, const std::string& tid, const std::string& fid,
                                            const std::optional<std::string>& repquote) {
  info.setText("module", "getreplycontent");
  info.setText("tid", tid);
  info.setText("fid", fid);
  info.setText("hanglekey", "reply");
  info.setText("infloat", "1");
  if (repquote) info.setText("repquote", *repquote);
  info.setText("inajax", "1");
}

void KYBBSPostDetailManager::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  // Without a token the reply and favourite requests carry an empty formhash; the other types do
  // not use it.
  const std::string formHash = KYCookieStore::sharedCookieStore().stringFormHash().value_or("");
  switch (type_) {
    case kView:
      addPageFields(info, stringTid_, pageIndex_, ordertype_);
      break;
    case kReply: {
      addReplyFields(info, stringTid_, os::textOf(stringFid_), formHash);
      if (dictionaryReply_) {
        // Copied after the fixed fields, so an entry with the same key replaces them.
        for (const auto& [key, value] : *dictionaryReply_) info.set(key, value);
      } else {
        // Joins two texts already in info: messageInfo "a" and message "b" become "ab". Both are
        // read before message is overwritten, and a second pass over the same info would put the
        // prefix in again.
        info.setText("message", os::textOf(info.object("messageInfo")) + os::textOf(info.object("message")));
      }
      break;
    }
    case kQuote: {
      std::optional<std::string> repquote;
      // Raises a negative index to 0, since the cast would make it huge. An entry that is no post
      // leaves repquote out.
      if (auto* post = os::as<KYBBSThread>(pagePosts_->at(static_cast<std::size_t>(std::max(pageReply_, 0)))))
        repquote = std::to_string(post->pid);
      addQuoteFields(info, stringTid_, os::textOf(stringFid_), repquote);
      break;
    }
    case kFavourite:
      addFavouriteFields(info, stringTid_, formHash);
      break;
    default:
      break;
  }
}

bool KYBBSPostDetailManager::check(const os::Dictionary& reply) {
  if (type_ != kView) return true;
  os::Dictionary* variables = KYForumVariablesOf(reply);
  if (!variables) return false;
  os::Ref<os::Object> ppp = variables->object("ppp");
  // Text "20" and number 20 both give 20. A missing, null or unusable value, or one below 1, falls
  // back to 10, so the page size is at least 1.
  pageEveryNumber_ = isTextOrNumber(ppp) ? os::intValue(ppp) : kDefaultPostsPerPage;
  if (pageEveryNumber_ < 1) pageEveryNumber_ = kDefaultPostsPerPage;
  os::Ref<os::Object> replies = variables->object("replies");
  if (isTextOrNumber(replies)) pageNumber_ = KYForumPostCount(os::integerValue(replies));
  // Filled before the subject test, so the server's message can be read even when the load fails
  // there.
  messageDic_ = os::Dictionary::make();
  if (os::Dictionary* message = KYForumMessageOf(reply))
    for (const auto& [key, value] : *message) messageDic_->set(key, value);
  os::Ref<os::Object> subject = variables->object("subject");
  // Without a subject the load fails here, and the title, fid, posts and HTML of the last good
  // view stay in place.
  if (!subject || os::as<os::Null>(subject)) return false;
  stringThreadName_ = os::textOf(subject);
  stringFid_ = variables->object("fid");
  os::Ref<os::Array> posts = os::Array::make();
  if (auto* list = os::as<os::Array>(variables->object("postlist")))
    for (const os::Ref<os::Object>& item : *list)
      if (auto* object = os::as<os::Dictionary>(item)) posts->add(KYBBSThread::initWithDictionary(object));
  KYBBSHtmlTempleteManager& templates = KYBBSHtmlTempleteManager::sharedInstanceManager();
  // Page 1 replaces the list and gives a whole HTML page; a later page appends its posts and gives
  // only their cells.
  if (pageIndex_ < 2) {
    arrayMain_ = posts;
    htmlContent_ = templates.htmlPageWithThreadData(*arrayMain_, *stringThreadName_);
  } else {
    // The shared array may hold another page's posts by now. Putting this page's back first lets
    // the new cells continue from its own rows, and the copy keeps the manager's changes out of
    // pagePosts_.
    templates.setThreadArray(pagePosts_->copy());
    for (const os::Ref<os::Object>& post : *posts) arrayMain_->add(post);
    htmlContent_ = templates.htmlPageCellWithThreadData(*posts);
  }
  // pageReply_ counts in this list, so it has to take in the rows just rendered.
  pagePosts_ = templates.threadArray()->copy();
  return true;
}

void KYBBSPostDetailManager::setupWebViewReplyWithThread(const KYBBSThread& post) {
  KYBBSHtmlTempleteManager& templates = KYBBSHtmlTempleteManager::sharedInstanceManager();
  // The reply's row takes the next index of the page and keeps it when later pages come.
  templates.setThreadArray(pagePosts_->copy());
  htmlContent_ = templates.htmlReplyCellWithThread(post);
  // arrayMain_ does not get the new reply, so its indexes may differ from those of pagePosts_.
  pagePosts_ = templates.threadArray()->copy();
}
