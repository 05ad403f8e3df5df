#pragma once
// The base of the forum's data managers (post list, new post, post page). A request is prepared
// on the main thread, sent on a detached thread with the forum cookie captured at its start,
// handed back to the main thread, tested against the reply envelope, used to refresh the session
// store and reported to the delegate. The running request keeps the manager alive.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSRequestBase.h"

class KYBBSBaseDataManager : public KYBBSRequestBase {
 public:
  static os::Ref<KYBBSBaseDataManager> initWithUrl(std::string url) {
    return os::make<KYBBSBaseDataManager>(std::move(url));
  }
  explicit KYBBSBaseDataManager(std::string url) : KYBBSRequestBase(std::move(url)) {}

  // Set by the pages after something was posted; the lists read and clear it when they appear.
  static bool needRefresh();
  static void setNeedRefresh(bool refresh);

  // Main thread: starts a request with the operation's own fields (none: an empty set) and
  // returns at once. One request at a time: callers keep a busy flag.
  void startLoadWithDictionary(const os::Dictionary* dictionary);
  void endLoding(const os::Ref<os::Object>& reply) override;

  const std::optional<std::string>& currentCookie() const { return currentCookie_; }

 protected:
  // The subclass's verdict on a reply, where it parses the reply into its lists.
  virtual bool check(const os::Dictionary&) { return true; }
  // Whether a failed reply is dropped without a word to the delegate (a quote fetch's).
  virtual bool dropsFailedReply() const { return false; }
  // Whether the request can go out at all (it then ends as if nothing came back).
  virtual bool canSend() const { return true; }


 private:
  std::optional<std::string> currentCookie_;
};
