/*
 * Holds the forum session behind one mutex and keeps the blocking loads outside it. A login or
 * profile load notes the session number first, runs unlocked, and compares the number again under
 * the lock before it stores anything. Cookies from every source meet in mergeCookieLocked, which
 * builds the header with the stored prefix, so a login stores the prefix before it merges. The
 * mutex is not recursive: the methods ending in Locked expect it held, and the others that take it
 * must be called without it.
 */
#include "REZuzIravurev/Core/KYCookieStore.h"

#include <sys/stat.h>

#include <string_view>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Clock.h"
#include "os/foundation/Paths.h"
#include "os/net/Request.h"
#include "os/values/Utf16.h"

namespace {

// Seconds, compared with a strict "greater than": a profile requested at 1000 is still served at
// 2800 and dropped after that.
constexpr double kProfileLifetime = 1800;

// Text or number: the value's text; anything else none.
std::optional<std::string> scalarText(const os::Ref<os::Object>& value) {
  if (os::as<os::String>(value) || os::as<os::Number>(value)) return os::textOf(value);
  return std::nullopt;
}

// A version or code that may stand in a file name.
bool isScriptNamePart(const std::optional<std::string>& text) {
  // Both parts are joined into one path, so a "/" could lead out of the script folder and a NUL
  // would cut the path short in a C file call.
  return text && *text != "." && *text != ".." && text->find('/') == std::string::npos &&
         text->find('\0') == std::string::npos;
}

// UTF-8 as the standard defines it (shortest forms, no encoded surrogates, nothing above
// U+10FFFF): bytes that are no UTF-8 change on the way through UTF-16.
bool isWellFormedUtf8(const std::string& text) { return os::toUtf8(os::toUtf16(text)) == text; }

// A cookie prefix stands before every cookie name of the header, so it follows the names' rule:
// a token. Empty text is no prefix at all.
bool isCookiePrefix(std::string_view text) { return text.empty() || os::net::isToken(text); }

std::string scriptFolder() { return os::Paths::instance().caches() + "/KYDiscuzJS"; }

}  // namespace

KYCookieStore& KYCookieStore::sharedCookieStore() {
  static std::mutex lock;
  static KYCookieStore* store = nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (!store) {
    store = new KYCookieStore();
    store->retain();  // lives as long as the process
  }
  return *store;
}

std::optional<std::string> KYCookieStore::getCookie() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return stringCookie_;
}

os::Ref<os::Dictionary> KYCookieStore::resetLoaingInfo() const {
  os::Ref<os::Dictionary> info = os::Dictionary::make();
  info->setText("module", "login");
  info->setText("sys", "ios");
  info->setText("sdk_version", "2.0.5");
  info->setText("channel_id", "2");  // the transport's channel replaces it
  KYForumAddCommonParameters(*info);
  return info;
}

bool KYCookieStore::requestForCookie() {
  // Noted before the parameters are gathered, so a session that ends at any point from here on is
  // noticed.
  const std::uint64_t session = sessionNumber();
  os::Ref<os::Dictionary> params = resetLoaingInfo();
  os::Ref<os::Object> reply = KYUtil::loadDataFromUrl(KYForumEntryPoint(), "GET", params.get(), std::nullopt);
  auto* answer = os::as<os::Dictionary>(reply);
  // Tested before the message is read: a token refusal that answers an ended session counts as YES
  // too.
  if (!answer || !holdsSession(session)) return true;
  auto* message = os::as<os::Dictionary>(answer->object("Message"));
  if (message && os::stringOf(message->object("messageval")) == "login_error_is_token_10004") return false;
  auto* variables = os::as<os::Dictionary>(answer->object("Variables"));
  if (!variables) return true;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // cleanCookies can run between the test above and this lock. Comparing again in the same hold
    // as the writes leaves no gap for it.
    if (sessionNumber_ != session) return true;
    stringCustomerFid_ = variables->object("customer_fid");
    std::optional<std::string> prefix = scalarText(variables->object("cookiepre"));
    // A reply with no text or number here clears the stored prefix; only an unfit one leaves it
    // alone. The merge further down reads this field, so it has to be set first.
    if (!prefix || isCookiePrefix(*prefix)) stringCookiepre_ = prefix;
    stringFid_ = variables->object("fid");
    // A login reply replaces the form token even with none, whereas takeReplyItems touches it only
    // when its flag says so.
    stringFormHash_ = scalarText(variables->object("formhash"));
  }
  // Runs with the mutex released, because checkJsWithVersion locks it itself and may wait for a
  // whole script download.
  if (auto* temp = os::as<os::Dictionary>(variables->object("temp")))
    checkJsWithVersion(temp->object("temp_version"), temp->object("temp_code"));
  if (os::Ref<os::Object> cookie = variables->object("cookie")) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The script download above may have taken long, so the session is compared once more. The
    // merge's own result does not change the answer: a refused cookie still gives YES.
    if (sessionNumber_ == session) mergeCookieLocked(cookie);
  }
  return true;
}

// Takes no session number, so the cookies go into whichever session holds now. A reply that
// belongs to a certain request goes through takeReplyItems instead.
bool KYCookieStore::checkCookie(const os::Ref<os::Object>& value) {
  std::lock_guard<std::mutex> guard(mutex_);
  return mergeCookieLocked(value);
}

// The caller holds mutex_. With the prefix "p_", a stored a=1 and a new b=2, the dictionary
// becomes {a, b} and the header holds "p_a=1;" and "p_b=2;". An empty object is a complete merge
// as well: the header is rebuilt, and is an empty text rather than none if no cookie is stored.
bool KYCookieStore::mergeCookieLocked(const os::Ref<os::Object>& value) {
  auto* cookie = os::as<os::Dictionary>(value);
  if (!cookie) return false;
  // The first cookie object goes through the same merge as the later ones: every entry is a text
  // or a number whose name and value can stand in the header. Any other entry stops the merge
  // (names merged before it stay) and the header stays as it was.
  // A new dictionary replaces the stored one, so a copy handed out earlier never changes.
  os::Ref<os::Dictionary> merged = dictionaryCookie_ ? dictionaryCookie_->copy() : os::Dictionary::make();
  bool complete = true;
  for (const auto& [name, entry] : *cookie) {
    std::optional<std::string> text = scalarText(entry);
    if (!text || !os::net::isHeaderSafe(name) || !os::net::isHeaderSafe(*text)) {
      complete = false;
      break;
    }
    os::Ref<os::Object> stored = merged->object(name);
    // Compared as text, so a number 5 and the text "5" count as equal and the stored value stays.
    if (!stored || os::textOf(stored) != *text) merged->set(name, entry);
  }
  // Stored before the early return: entries taken ahead of a bad one are missing from the header
  // now but enter it with the next complete merge.
  dictionaryCookie_ = merged;
  if (!complete) return false;
  std::string header;
  const std::string prefix = stringCookiepre_.value_or("");
  for (const auto& [name, entry] : *dictionaryCookie_) {
    // Such cookies stay in the dictionary and are only left out of the header. The match is
    // anywhere in the name, before the prefix is added.
    if (name.find("creditrule") != std::string::npos) continue;
    header += prefix + name + "=" + os::textOf(entry) + ";";
  }
  stringCookie_ = header;
  return true;
}

// Locks the mutex, so code that already holds it reads sessionNumber_ directly; calling this or
// holdsSession there would deadlock.
std::uint64_t KYCookieStore::sessionNumber() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return sessionNumber_;
}

bool KYCookieStore::takeReplyItems(std::uint64_t number, const ReplyItems& items) {
  std::lock_guard<std::mutex> guard(mutex_);
  // The test and the writes share one lock hold, so cleanCookies falls wholly before or wholly
  // after them.
  if (sessionNumber_ != number) return false;
  // The flag is separate from the value because none is a value too: it clears the token. A null
  // `fid`, by contrast, leaves the board id as it is.
  if (items.setsFormHash) stringFormHash_ = items.formHash;
  if (items.fid) stringFid_ = items.fid;
  // The merge's result is not passed on: YES means that the session held, even if the cookie was
  // missing or refused.
  mergeCookieLocked(items.cookie);
  return true;
}

void KYCookieStore::cleanCookies() {
  std::lock_guard<std::mutex> guard(mutex_);
  // Running requests are not cancelled; their number just stops matching. A login sent under 1
  // that returns when the number is 2 stores nothing. Counting and clearing in one hold keeps a
  // new number from appearing beside old cookies.
  ++sessionNumber_;
  dictionaryCookie_ = nullptr;
  stringCookiepre_.reset();
  personalStoreMain_ = nullptr;
  stringCookie_.reset();
  stringFormHash_.reset();
  stringFid_ = nullptr;
}

void KYCookieStore::checkJsWithVersion(const os::Ref<os::Object>& version, const os::Ref<os::Object>& code) {
  std::optional<std::string> versionText = scalarText(version), codeText = scalarText(code);
  if (!isScriptNamePart(versionText) || !isScriptNamePart(codeText)) return;
  std::string path;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stringVersion_ = versionText;
    stringCode_ = codeText;
    // Has a value: both parts passed the name check above and were stored in this same lock hold.
    path = *jsFilePathLocked();
  }
  // An existing file is taken as it is, so a changed script is fetched only under a new version or
  // code.
  if (os::fileExists(path)) return;
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("temp_version", *versionText);
  params->setText("temp_code", *codeText);
  params->setText("module", "viewthreadjs");
  std::optional<std::string> script = KYUtil::loadFileContentFromUrl(KYForumEntryPoint(), "GET", params.get());
  if (script) storeJs(*script);
}

void KYCookieStore::storeJs(const std::string& text) {
  if (text.empty() || !isWellFormedUtf8(text)) return;
  std::optional<std::string> path = jsFilePath();
  if (!path) return;
  const std::string folder = scriptFolder();
  if (!KYUtil::makePrivateFolder(folder)) return;
  // The atomic write matters to checkJsWithVersion, which takes the file's mere existence as proof
  // of a whole script.
  os::writeFileAtomically(*path, text.data(), text.size(), 0600);
}

std::optional<std::string> KYCookieStore::jsFilePath() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return jsFilePathLocked();
}

std::optional<std::string> KYCookieStore::jsFilePathLocked() const {
  if (!isScriptNamePart(stringVersion_) || !isScriptNamePart(stringCode_)) return std::nullopt;
  // Version "3" and code "ab" give "3_ab.js" in the script folder.
  return scriptFolder() + "/" + *stringVersion_ + "_" + *stringCode_ + ".js";
}

os::Ref<KYDiscuzPersonalStore> KYCookieStore::getStore() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (personalStoreMain_) {
      const std::optional<std::string>& name = personalStoreMain_->stringUserName;
      // The age counts from the start of the last profile request, not from its answer. A profile
      // without a user name is dropped at any age, so the next call loads again.
      if (os::clock().unixTime() - latestLoadPersonalStoreTime_ > kProfileLifetime || !name || name->empty())
        personalStoreMain_ = nullptr;
    }
    if (personalStoreMain_) return personalStoreMain_;
  }
  // Called after the block above has released the mutex, since requestForStore locks it twice
  // itself.
  requestForStore();
  // The result comes back through the field, so a cleanPersonalStore in the meantime also leads to
  // the empty profile below.
  if (os::Ref<KYDiscuzPersonalStore> store = personalStoreMain()) return store;
  // The session ended while its profile was on the way: the caller gets no one's profile.
  return KYDiscuzPersonalStore::make();
}

void KYCookieStore::requestForStore() {
  std::optional<std::string> cookie;
  std::uint64_t session = 0;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    latestLoadPersonalStoreTime_ = os::clock().unixTime();
    cookie = stringCookie_;
    // Read in the same hold as the cookie, so the number belongs to the session whose cookie is
    // sent.
    session = sessionNumber_;
  }
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("module", "profile");
  params->setText("uid", ReZuzIravurev::loginUin().value_or(""));
  params->setText("app_id", std::to_string(ReZuzIravurev::defaultPlatform().appId()));
  params->setText("access_token", ReZuzIravurev::sessionId().value_or(""));
  os::Ref<os::Object> reply = KYUtil::loadDataFromUrl(KYForumEntryPoint(), "POST", params.get(), cookie);
  os::Ref<KYDiscuzPersonalStore> store = KYDiscuzPersonalStore::make();
  store->updateWithDictionary(os::as<os::Dictionary>(reply));
  std::lock_guard<std::mutex> guard(mutex_);
  if (sessionNumber_ == session) personalStoreMain_ = store;
}

// Drops only the profile; the session and its cookies go on, and the next getStore loads it anew.
void KYCookieStore::cleanPersonalStore() {
  std::lock_guard<std::mutex> guard(mutex_);
  personalStoreMain_ = nullptr;
}

// The return value is copied while the guard still holds. For an os::Ref that copies the
// reference, not the object behind it.
#define KY_COOKIE_STORE_GETTER(type, name) \
  type KYCookieStore::name() const {       \
    std::lock_guard<std::mutex> guard(mutex_); \
    return name##_;                        \
  }
KY_COOKIE_STORE_GETTER(std::optional<std::string>, stringCookiepre)
KY_COOKIE_STORE_GETTER(std::optional<std::string>, stringFormHash)
KY_COOKIE_STORE_GETTER(os::Ref<os::Object>, stringFid)
KY_COOKIE_STORE_GETTER(os::Ref<os::Object>, stringCustomerFid)
KY_COOKIE_STORE_GETTER(std::optional<std::string>, stringVersion)
KY_COOKIE_STORE_GETTER(std::optional<std::string>, stringCode)
KY_COOKIE_STORE_GETTER(os::Ref<KYDiscuzPersonalStore>, personalStoreMain)
KY_COOKIE_STORE_GETTER(double, latestLoadPersonalStoreTime)
KY_COOKIE_STORE_GETTER(bool, isHorizontal)
#undef KY_COOKIE_STORE_GETTER

os::Ref<os::Dictionary> KYCookieStore::dictionaryCookie() const {
  // Unlike the getters above this copies the object itself, so a caller may change its copy
  // without touching the store. Null until a first merge.
  std::lock_guard<std::mutex> guard(mutex_);
  return dictionaryCookie_ ? dictionaryCookie_->copy() : nullptr;
}

// Not tied to a session number: it sets the token of whichever session holds now.
void KYCookieStore::setStringFormHash(std::optional<std::string> formHash) {
  std::lock_guard<std::mutex> guard(mutex_);
  stringFormHash_ = std::move(formHash);
}

void KYCookieStore::setStringFid(os::Ref<os::Object> fid) {
  std::lock_guard<std::mutex> guard(mutex_);
  stringFid_ = std::move(fid);
}

void KYCookieStore::setIsHorizontal(bool horizontal) {
  std::lock_guard<std::mutex> guard(mutex_);
  isHorizontal_ = horizontal;
}
