#include "REZuzIravurev/Forum/KYBBSPostDetailManager.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Utility/KYUtil.h"

namespace {

constexpr int kDefaultPostsPerPage = 10;

bool isTextOrNumber(const os::Ref<os::Object>& value) { return os::as<os::String>(value) || os::as<os::Number>(value); }

}  // namespace

KYBBSPostDetailManager::KYBBSPostDetailManager(std::string url, std::string tid, std::optional<std::string> title)
    : KYBBSBaseDataManager(std::move(url)), stringTid_(std::move(tid)), stringThreadName_(std::move(title)) {}

bool KYBBSPostDetailManager::canSend() const {
  return type_ != kQuote || (pageReply_ >= 0 && static_cast<std::size_t>(pageReply_) < arrayMain_->count());
}

void KYBBSPostDetailManager::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  const std::string formHash = KYCookieStore::sharedCookieStore().stringFormHash().value_or("");
  switch (type_) {
    case kView:
      info.setText("module", "viewthread");
      info.setText("tid", stringTid_);
      info.setText("page", std::to_string(pageIndex_));
      if (ordertype_) info.setText("ordertype", "1");
      break;
    case kReply: {
      info.setText("module", "sendreply");
      info.setText("tid", stringTid_);
      info.setText("fid", os::textOf(stringFid_));
      info.setText("formhash", formHash);
      info.setText("replysubmit", "true");
      info.setText("infloat", "1");
      info.setText("usesig", "1");
      info.setText("hanglekey", "fastpost");
      info.setText("posting", KYUtil::timeText());
      if (dictionaryReply_) {
        for (const auto& [key, value] : *dictionaryReply_) info.set(key, value);
      } else {
        info.setText("message", os::textOf(info.object("messageInfo")) + os::textOf(info.object("message")));
      }
      break;
    }
    case kQuote: {
      info.setText("module", "getreplycontent");
      info.setText("tid", stringTid_);
      info.setText("fid", os::textOf(stringFid_));
      info.setText("hanglekey", "reply");
      info.setText("infloat", "1");
      if (auto* post = os::as<KYBBSThread>(arrayMain_->at(static_cast<std::size_t>(std::max(pageReply_, 0)))))
        info.setText("repquote", std::to_string(post->pid));
      info.setText("inajax", "1");
      break;
    }
    case kFavourite:
      info.setText("module", "favthread");
      info.setText("id", stringTid_);
      info.setText("formhash", formHash);
      info.setText("favoritesubmit", "true");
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
  pageEveryNumber_ = isTextOrNumber(ppp) ? os::intValue(ppp) : kDefaultPostsPerPage;
  if (pageEveryNumber_ < 1) pageEveryNumber_ = kDefaultPostsPerPage;
  os::Ref<os::Object> replies = variables->object("replies");
  if (isTextOrNumber(replies)) pageNumber_ = os::intValue(replies) + 1;
  messageDic_ = os::Dictionary::make();
  if (os::Dictionary* message = KYForumMessageOf(reply))
    for (const auto& [key, value] : *message) messageDic_->set(key, value);
  os::Ref<os::Object> subject = variables->object("subject");
  if (!subject || os::as<os::Null>(subject)) return false;
  stringThreadName_ = os::textOf(subject);
  stringFid_ = variables->object("fid");
  os::Ref<os::Array> posts = os::Array::make();
  if (auto* list = os::as<os::Array>(variables->object("postlist")))
    for (const os::Ref<os::Object>& item : *list)
      if (auto* object = os::as<os::Dictionary>(item)) posts->add(KYBBSThread::initWithDictionary(object));
  KYBBSHtmlTempleteManager& templates = KYBBSHtmlTempleteManager::sharedInstanceManager();
  if (pageIndex_ < 2) {
    arrayMain_ = posts;
    htmlContent_ = templates.htmlPageWithThreadData(*arrayMain_, *stringThreadName_);
  } else {
    templates.setThreadArray(arrayMain_->copy());
    for (const os::Ref<os::Object>& post : *posts) arrayMain_->add(post);
    htmlContent_ = templates.htmlPageCellWithThreadData(*posts);
  }
  return true;
}

void KYBBSPostDetailManager::setupWebViewReplyWithThread(const KYBBSThread& post) {
  htmlContent_ = KYBBSHtmlTempleteManager::sharedInstanceManager().htmlReplyCellWithThread(post);
}
