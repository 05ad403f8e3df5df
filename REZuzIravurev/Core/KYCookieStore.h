#pragma once
// The forum's session store: the cookies of the forum's sign-in and what the forum learnt about
// the signed-in user. One shared store per process. Main thread.
#include <optional>
#include <string>

#include "os/values/Value.h"

class KYCookieStore : public os::Object {
 public:
  // The one store, made on first use under a lock.
  static KYCookieStore& sharedCookieStore();

  // Forgets the whole forum session (cookies, cookie text and prefix, the cached profile, the
  // forum's user id, form hash and forum id), so the next forum request signs in again.
  void cleanCookies();
  // Forgets the cached profile of the current user only.
  void cleanPersonalStore();

  const os::Ref<os::Dictionary>& cookies() const { return cookies_; }
  void setCookies(os::Ref<os::Dictionary> cookies) { cookies_ = std::move(cookies); }
  const std::optional<std::string>& cookieString() const { return cookieString_; }
  void setCookieString(std::optional<std::string> text) { cookieString_ = std::move(text); }
  const std::optional<std::string>& cookiePre() const { return cookiePre_; }
  void setCookiePre(std::optional<std::string> prefix) { cookiePre_ = std::move(prefix); }
  const os::Ref<os::Dictionary>& personalData() const { return personalData_; }
  void setPersonalData(os::Ref<os::Dictionary> data) { personalData_ = std::move(data); }
  const std::optional<std::string>& uid() const { return uid_; }
  void setUid(std::optional<std::string> uid) { uid_ = std::move(uid); }
  const std::optional<std::string>& formhash() const { return formhash_; }
  void setFormhash(std::optional<std::string> formhash) { formhash_ = std::move(formhash); }
  const std::optional<std::string>& fid() const { return fid_; }
  void setFid(std::optional<std::string> fid) { fid_ = std::move(fid); }

 private:
  KYCookieStore() = default;

  os::Ref<os::Dictionary> cookies_;
  std::optional<std::string> cookieString_;
  std::optional<std::string> cookiePre_;
  os::Ref<os::Dictionary> personalData_;
  std::optional<std::string> uid_;
  std::optional<std::string> formhash_;
  std::optional<std::string> fid_;
};
