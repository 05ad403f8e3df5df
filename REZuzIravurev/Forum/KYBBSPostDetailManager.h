#pragma once
// The post page's data: it fetches a thread's posts page by page (the first page as a whole HTML
// page, later pages as fragments to append), sends the user's reply, fetches the quote of a post
// being answered and adds the thread to the favourites.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSBaseDataManager.h"
#include "REZuzIravurev/Forum/Models/KYBBSModels.h"

class KYBBSPostDetailManager : public KYBBSBaseDataManager {
 public:
  enum Type { kView = 0, kReply = 1, kQuote = 2, kFavourite = 3 };

  static os::Ref<KYBBSPostDetailManager> initWithUrl(std::string url, std::string tid, std::optional<std::string> title) {
    return os::make<KYBBSPostDetailManager>(std::move(url), std::move(tid), std::move(title));
  }
  KYBBSPostDetailManager(std::string url, std::string tid, std::optional<std::string> title);

  // The fields of the thread requests both generations of the post page send.
  static void addPageFields(os::Dictionary& info, const std::string& tid, int page, bool newestFirst);
  static void addReplyFields(os::Dictionary& info, const std::string& tid, const std::string& fid,
                             const std::string& formHash);
  static void addFavouriteFields(os::Dictionary& info, const std::string& tid, const std::string& formHash);
  static void addQuoteFields(os::Dictionary& info, const std::string& tid, const std::string& fid,
                             const std::optional<std::string>& repquote);

  // htmlContent becomes the fragment of one post marked as the user's own reply.
  void setupWebViewReplyWithThread(const KYBBSThread& post);

  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  const std::string& stringTid() const { return stringTid_; }
  const os::Ref<os::Object>& stringFid() const { return stringFid_; }
  const std::optional<std::string>& stringThreadName() const { return stringThreadName_; }
  int pageIndex() const { return pageIndex_; }
  void setPageIndex(int index) { pageIndex_ = index; }
  int pageNumber() const { return pageNumber_; }
  int pageEveryNumber() const { return pageEveryNumber_; }
  bool ordertype() const { return ordertype_; }
  void setOrdertype(bool reversed) { ordertype_ = reversed; }
  int pageReply() const { return pageReply_; }
  void setPageReply(int position) { pageReply_ = position; }
  const os::Ref<os::Dictionary>& dictionaryReply() const { return dictionaryReply_; }
  void setDictionaryReply(os::Ref<os::Dictionary> reply) { dictionaryReply_ = std::move(reply); }
  const os::Ref<os::Dictionary>& messageDic() const { return messageDic_; }
  const std::string& htmlContent() const { return htmlContent_; }
  // The posts on the page in the order of their links' indexes: the loaded pages and the user's
  // own replies where they were appended. A floor link's index names a post of this list, also
  // after later pages came.
  const os::Ref<os::Array>& pagePosts() const { return pagePosts_; }
  void setPagePosts(os::Ref<os::Array> posts) { pagePosts_ = std::move(posts); }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool check(const os::Dictionary& reply) override;
  bool dropsFailedReply() const override { return type_ == kQuote; }
  // A quote names a post on the page, or nothing is sent.
  bool canSend() const override;

 private:
  int type_ = kView;
  std::string stringTid_;
  os::Ref<os::Object> stringFid_;
  std::optional<std::string> stringThreadName_;
  int pageIndex_ = 1;
  int pageNumber_ = 0;
  int pageEveryNumber_ = 10;
  bool ordertype_ = false;
  int pageReply_ = 0;
  os::Ref<os::Dictionary> dictionaryReply_;
  os::Ref<os::Dictionary> messageDic_ = os::Dictionary::make();
  std::string htmlContent_;
  os::Ref<os::Array> pagePosts_ = os::Array::make();
};
