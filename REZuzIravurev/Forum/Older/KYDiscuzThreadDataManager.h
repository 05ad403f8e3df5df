#pragma once
// The older thread page's data: it sends the page's four requests (a page of posts, a reply,
// adding the thread to the favourites, the quote notice of a post), reads page replies into
// posts, and builds what the page shows from the bundle's template "KYThreadHtml/viewthread_box.html":
// the whole first page, the markup of later pages and of the player's own reply (ready to stand
// inside a double-quoted script string). Author, date, subject and avatar address are players'
// text and are escaped; the post bodies stay the server's HTML. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"
#include "REZuzIravurev/Forum/KYDiscuzBasicDataManager.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzThreadStore.h"

class KYDiscuzThreadDataManager : public KYDiscuzBasicDataManager {
 public:
  enum Type { kPage = 0, kReply = 1, kFavourite = 2, kQuoteNotice = 3 };
  static constexpr int kDefaultPostsPerPage = 10;
  // The template's markers.
  static constexpr const char* kThreadNameMarker = "[KYDiscuzThreadName]";
  static constexpr const char* kThreadNumberMarker = "[KYDiscuzThreadNumber]";
  static constexpr const char* kThreadContextMarker = "[KYDiscuzThreadContext]";
  static constexpr const char* kResourcePathMarker = "[KYResourcePath]";
  static constexpr const char* kScriptMarker = "<!--[KYJSPath]-->";

  static os::Ref<KYDiscuzThreadDataManager> initWithUrl(std::string url) {
    return os::make<KYDiscuzThreadDataManager>(std::move(url));
  }
  explicit KYDiscuzThreadDataManager(std::string url) : KYDiscuzBasicDataManager(std::move(url)) {}

  // The whole first page from arrayMain into stringContext (and its escaped list into
  // stringLastData).
  void changeContextToHtml();
  // The escaped list of `stores` (indexes following the posts held) into stringLastData; false
  // and nothing changed for none.
  bool getHtmlDataFrom(const os::Array* stores);
  // The escaped list holding the one reply row of `store`.
  std::string getHtmlReplyDataForm(const KYDiscuzThreadStore& store) const;
  // The template with the page script's tag, read once per manager.
  const std::string& templateBox();
  // The template folder: the bundle's "KYThreadHtml" (no trailing slash).
  static std::string resourcePath();

  const std::string& stringTid() const { return stringTid_; }
  void setStringTid(std::string tid) { stringTid_ = std::move(tid); }
  const std::optional<std::string>& stringFid() const { return stringFid_; }
  void setStringFid(std::optional<std::string> fid) { stringFid_ = std::move(fid); }
  int pageIndex() const { return pageIndex_; }
  void setPageIndex(int index) { pageIndex_ = index; }
  int pageNumber() const { return pageNumber_; }
  void setPageNumber(int number) { pageNumber_ = number; }
  int pageEveryNumber() const { return pageEveryNumber_; }
  void setPageEveryNumber(int number) { pageEveryNumber_ = number; }
  bool ordertype() const { return ordertype_; }
  void setOrdertype(bool newestFirst) { ordertype_ = newestFirst; }
  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  const os::Ref<os::Dictionary>& dictionaryReply() const { return dictionaryReply_; }
  void setDictionaryReply(os::Ref<os::Dictionary> reply) { dictionaryReply_ = std::move(reply); }
  int pageReply() const { return pageReply_; }
  void setPageReply(int index) { pageReply_ = index; }
  const std::string& stringContext() const { return stringContext_; }
  const std::string& stringLastData() const { return stringLastData_; }
  const std::optional<std::string>& stringThreadName() const { return stringThreadName_; }
  const os::Ref<KYDiscuzThreadStore>& threadStoreReply() const { return threadStoreReply_; }
  void setThreadStoreReply(os::Ref<KYDiscuzThreadStore> store) { threadStoreReply_ = std::move(store); }
  // The post held at `index`, or null.
  KYDiscuzThreadStore* storeAt(int index) const;

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool check(const os::Dictionary& reply) override;

 private:
  // One post's row; the reply row has the bare floor and the own-profile avatar link.
  static std::string row(const KYDiscuzThreadStore& store, int index, bool reply);
  static std::string list(const std::string& rows) { return "<div class='postlist'><ul>" + rows + "</ul></div>"; }
  // The template's own placeholders decided when it was read (the page script's tag).
  KYBBSHtmlTempleteManager::Placeholders boxPlaceholders() const;

  std::string stringTid_;
  std::optional<std::string> stringFid_;
  int pageIndex_ = 1;
  int pageNumber_ = 0;
  int pageEveryNumber_ = kDefaultPostsPerPage;
  bool ordertype_ = false;
  int type_ = kPage;
  os::Ref<os::Dictionary> dictionaryReply_;
  int pageReply_ = 0;
  std::string stringContext_;
  std::optional<std::string> stringBox_;
  std::string rawBox_;                    // the template file as read
  std::optional<std::string> scriptTag_;  // the page script's tag, when its file was there
  std::string stringLastData_;
  std::optional<std::string> stringThreadName_;
  os::Ref<KYDiscuzThreadStore> threadStoreReply_;
};
