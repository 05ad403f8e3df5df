#pragma once
// The forum's one session: it logs the signed-in platform user into the forum server, keeps the
// forum's cookies and the Cookie header built from them, the form token every write sends back,
// the ids of the game's board and of the customer-service board, the version of the post pages'
// script with a cached copy of it, and a 30-minute cache of the user's forum profile.
//
// The store is read on request workers while the main thread merges replies into it, so one
// mutex guards every field and the getters return copies. requestForCookie and getStore block
// their caller for up to the transport's time-out.
//
// Each forum session has a number, which cleanCookies moves on (the session ends at every change
// of the platform token). A request notes the number it was sent under, and what its reply brings
// is taken only while that session holds: a reply of an ended session, the previous player's,
// changes nothing here.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"
#include "os/values/Value.h"

class KYCookieStore : public os::Object {
 public:
  // The one store, made on first use under a lock.
  static KYCookieStore& sharedCookieStore();

  // The Cookie header of the forum session; none while the user is not logged into the forum.
  std::optional<std::string> getCookie() const;

  // Logs the platform user into the forum (a GET of module "login"). NO only when the forum
  // refused the platform token ("login_error_is_token_10004"), which changes nothing; YES for
  // every other outcome, also a failed request (then nothing is stored) and a reply that came
  // after the session it was sent under ended (then nothing is stored either: the token it
  // answers for is no longer the player's). A `cookiepre` that cannot stand in a cookie name
  // (no token: a control character, a space, a separator) is not stored; the prefix stays the
  // one the store had.
  bool requestForCookie();
  // Merges the `cookie` object of a reply and rebuilds the header. NO for a missing value or one
  // that is not an object (nothing changes), and for an entry that is neither text nor number or
  // whose name or value holds a control character (CR, LF, NUL, ...): the merge stops there and
  // the header stays as it was.
  bool checkCookie(const os::Ref<os::Object>& cookie);
  // Ends the forum session: cookies, prefix, header, form token, board id and profile go; the
  // customer-service board id and the script's version stay. The session's number moves on.
  void cleanCookies();

  // The number of the forum session that holds now.
  std::uint64_t sessionNumber() const;
  bool holdsSession(std::uint64_t number) const { return sessionNumber() == number; }
  // What a forum reply brings into the session: its form token when `setsFormHash`, the game
  // board's id when `fid` is given, and the cookie object merged as checkCookie merges it.
  struct ReplyItems {
    bool setsFormHash = false;
    std::optional<std::string> formHash;
    os::Ref<os::Object> fid;
    os::Ref<os::Object> cookie;
  };
  // Takes the items in one step while the session `number` holds; NO, and nothing changes, once
  // that session has ended.
  bool takeReplyItems(std::uint64_t number, const ReplyItems& items);

  // Records the page script's version and code and fetches the script when it is not cached.
  // A missing value, or one that holds "/" or is "." or "..", does nothing.
  void checkJsWithVersion(const os::Ref<os::Object>& version, const os::Ref<os::Object>& code);
  // Writes the script text to the cache file of the recorded version and code: only non-empty
  // UTF-8 text, atomically, 0600 in a 0700 folder.
  void storeJs(const std::string& text);
  // The cache file of the recorded version and code, whether or not it exists; none without a
  // recorded (and acceptable) version and code.
  std::optional<std::string> jsFilePath() const;

  // The cached forum profile, fetched again when it is older than 1800 s or has no user name. A
  // profile whose answer came after the session ended is not kept: the caller gets an empty one.
  os::Ref<KYDiscuzPersonalStore> getStore();
  void requestForStore();
  void cleanPersonalStore();

  // The parameters of the forum login.
  os::Ref<os::Dictionary> resetLoaingInfo() const;

  // --- Accessors (copies).
  os::Ref<os::Dictionary> dictionaryCookie() const;
  std::optional<std::string> stringCookiepre() const;
  std::optional<std::string> stringCookie() const { return getCookie(); }
  std::optional<std::string> stringFormHash() const;
  void setStringFormHash(std::optional<std::string> formHash);
  // The ids as the server sent them (text or number).
  os::Ref<os::Object> stringFid() const;
  void setStringFid(os::Ref<os::Object> fid);
  os::Ref<os::Object> stringCustomerFid() const;
  std::optional<std::string> stringVersion() const;
  std::optional<std::string> stringCode() const;
  os::Ref<KYDiscuzPersonalStore> personalStoreMain() const;
  double latestLoadPersonalStoreTime() const;
  bool isHorizontal() const;
  void setIsHorizontal(bool horizontal);

 private:
  KYCookieStore() = default;
  std::optional<std::string> jsFilePathLocked() const;
  bool mergeCookieLocked(const os::Ref<os::Object>& cookie);

  mutable std::mutex mutex_;
  std::uint64_t sessionNumber_ = 1;
  os::Ref<os::Dictionary> dictionaryCookie_;
  std::optional<std::string> stringCookiepre_;
  std::optional<std::string> stringCookie_;
  std::optional<std::string> stringFormHash_;
  os::Ref<os::Object> stringFid_;
  os::Ref<os::Object> stringCustomerFid_;
  std::optional<std::string> stringVersion_;
  std::optional<std::string> stringCode_;
  os::Ref<KYDiscuzPersonalStore> personalStoreMain_;
  double latestLoadPersonalStoreTime_ = 0;
  bool isHorizontal_ = false;
};
