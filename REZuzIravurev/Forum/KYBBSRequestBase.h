#pragma once
// What the forum's three request bases (current managers, datasources, older managers) share:
// the entry point, the weakly held delegate, the list a subclass builds, and the start of a
// request. A request is prepared on the main thread, sent on a detached thread, and its reply is
// handed to endLoding on the main thread; the running request keeps its owner alive. A reply that
// comes after the forum session it was sent under has ended (a logout, another player's token) is
// dropped whole: its owner never hears of it and the session store takes nothing from it.
#include <cstdint>
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

class KYBBSRequestBase : public os::Object {
 public:
  // Main thread: the reply handling (none: nothing came back or nothing was sent).
  virtual void endLoding(const os::Ref<os::Object>& reply) = 0;

  KYBBSDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYBBSDelegate* delegate) { delegate_ = delegate; }
  const os::Ref<os::Array>& arrayMain() const { return arrayMain_; }
  const os::Ref<os::Dictionary>& dictionaryLoadingInfo() const { return dictionaryLoadingInfo_; }
  const std::string& stringLoadingURL() const { return stringLoadingURL_; }

 protected:
  explicit KYBBSRequestBase(std::string url) : stringLoadingURL_(std::move(url)) {}

  // Copies the caller's fields (none: an empty set), completes them with resetLoaingInfo and
  // sends them. With `cookie` the request goes only with that cookie (taken at the start);
  // without, the worker asks the session store for its cookie when it runs. Nothing is sent
  // without a cookie. The parameters are completed here, so the worker reads nothing the main
  // thread may change under it.
  // Answers the request's number: each request of an owner gets the next one, and while its reply
  // is handled `replyingTo` is that number, so an owner can tell which of its requests answered.
  std::uint64_t startRequest(const os::Dictionary* dictionary, bool cookieAtStart, const std::optional<std::string>& cookie);
  std::uint64_t replyingTo() const { return replyingTo_; }
  // The forum session the reply being handled was sent under (KYCookieStore::sessionNumber).
  std::uint64_t replyingSession() const { return replyingSession_; }
  // Completes the parameters: the common set; subclasses add their module and fields.
  virtual void resetLoaingInfo(os::Dictionary& info);

  os::Ref<os::Array> arrayMain_ = os::Array::make();
  os::Ref<os::Dictionary> dictionaryLoadingInfo_;

 private:
  os::ui::WeakPointer<KYBBSDelegate> delegate_;
  std::string stringLoadingURL_;
  std::uint64_t lastRequest_ = 0;
  std::uint64_t replyingTo_ = 0;
  std::uint64_t replyingSession_ = 0;
};
