/*
 * Makes the facade's one shared object and keeps the process-wide session, handing out
 * configuration and session values as copies that workers can read. Two locks divide the work:
 * classLock() covers the making of the shared instance, while sessionLock() covers the Session
 * record together with the id, key and channel held in the object. Session accessors go through
 * sessionField() and setSessionField(), which lock once per call; signingValues() locks once for a
 * whole set that must match. The application name and the orientation take no lock and belong to
 * the main thread.
 */
#include "REZuzIravurev/Core/ReZuzIravurev.h"

#include <mutex>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/KYScreens.h"
#include "os/device/Profile.h"
#include "os/foundation/UserDefaults.h"
#include "os/ui/Application.h"

namespace {

// The lock of the class around making the shared instance.
std::mutex& classLock() {
  static std::mutex lock;
  return lock;
}
// Read and written under classLock(). Once set it is not cleared here, so allocWithZone() yields
// an object at most once per process.
ReZuzIravurev* sharedInstance = nullptr;

// The session belongs to the class: it outlives any facade object. Guarded by its lock.
struct Session {
  std::int32_t loginState = ReZuzIravurev::kNotLoggedIn;
  std::int32_t loginType = 0;
  std::optional<std::string> token, userId, nickName, userName;
  bool toastHide = false;
  bool loginCloseButton = false;
  std::string deviceAddress;
};

// Not recursive: code holding it must not call sessionField(), setSessionField() or a locking
// accessor such as appId(), or the thread blocks on itself.
std::mutex& sessionLock() {
  static std::mutex lock;
  return lock;
}

Session& session() {
  static Session s;
  return s;
}

// A copy of a session field, read under the lock.
template <class T>
T sessionField(T Session::*field) {
  // The returned copy is made before the guard is released, so the caller's text cannot change
  // under it when another thread sets the field.
  std::lock_guard<std::mutex> guard(sessionLock());
  return session().*field;
}

template <class T, class V>
void setSessionField(T Session::*field, V&& value) {
  std::lock_guard<std::mutex> guard(sessionLock());
  session().*field = std::forward<V>(value);
}

}  // namespace

// The constructor runs while classLock() is held and sharedInstance is still null, so nothing it
// calls directly may come back to defaultPlatform() on the same thread.
ReZuzIravurev& ReZuzIravurev::defaultPlatform() {
  std::lock_guard<std::mutex> guard(classLock());
  if (!sharedInstance) {
    sharedInstance = new ReZuzIravurev();
    sharedInstance->retain();  // the shared instance lives as long as the process
  }
  return *sharedInstance;
}

os::Ref<ReZuzIravurev> ReZuzIravurev::allocWithZone() {
  std::lock_guard<std::mutex> guard(classLock());
  if (sharedInstance) return nullptr;
  // Also fills sharedInstance, so a later defaultPlatform() returns this same object instead of
  // making a second one.
  sharedInstance = new ReZuzIravurev();
  sharedInstance->retain();
  return os::Ref<ReZuzIravurev>(sharedInstance);
}

// Auto-rotation starts on for a pad and off for other devices, until KySetAutoRotation() changes
// it.
ReZuzIravurev::ReZuzIravurev() : shouldAutoRotate_(os::device::current().isPad()) {
  registerRuntimeClass();
  statisticsStart();
}

ReZuzIravurev::~ReZuzIravurev() { clean(); }

std::int32_t ReZuzIravurev::appId() const {
  std::lock_guard<std::mutex> guard(sessionLock());
  return appId_;
}

// The check sits here alone: setAppId(-5) returns false and keeps the old id, while setKYAppId(-5)
// stores it. The key and channel setters are paired the same way, with the empty text refused.
bool ReZuzIravurev::setAppId(std::int32_t appId) {
  if (appId <= 0) return false;
  setKYAppId(appId);
  return true;
}

void ReZuzIravurev::setKYAppId(std::int32_t appId) {
  std::lock_guard<std::mutex> guard(sessionLock());
  appId_ = appId;
}

std::string ReZuzIravurev::appKey() const {
  std::lock_guard<std::mutex> guard(sessionLock());
  return appKey_;
}

bool ReZuzIravurev::setAppKey(const std::string& appKey) {
  if (appKey.empty()) return false;
  setKYAppKey(appKey);
  return true;
}

void ReZuzIravurev::setKYAppKey(std::string appKey) {
  std::lock_guard<std::mutex> guard(sessionLock());
  appKey_ = std::move(appKey);
}

std::string ReZuzIravurev::ChannelId() const {
  std::lock_guard<std::mutex> guard(sessionLock());
  return channelId_;
}

bool ReZuzIravurev::setChannelId(const std::string& channelId) {
  if (channelId.empty()) return false;
  setKYChannelId(channelId);
  return true;
}

void ReZuzIravurev::setKYChannelId(std::string channelId) {
  std::lock_guard<std::mutex> guard(sessionLock());
  channelId_ = std::move(channelId);
}

ReZuzIravurev::SigningValues ReZuzIravurev::signingValues() const {
  std::lock_guard<std::mutex> guard(sessionLock());
  // Reads the members and session() directly, because appId() or sessionId() would take the held
  // lock again.
  return SigningValues{appId_, appKey_, channelId_, session().userId, session().token};
}

// The default stands in only for none; a name set to the empty text is returned empty.
std::string ReZuzIravurev::appName() const { return appName_ ? *appName_ : "塔沃游戏平台"; }

void ReZuzIravurev::setAppName(const std::optional<std::string>& appName) {
  if (appName) appName_ = appName;
}

std::optional<std::string> ReZuzIravurev::sessionId() { return sessionField(&Session::token); }

void ReZuzIravurev::setSessionId(const std::optional<std::string>& token) {
  // Two missing tokens compare equal too, so a repeated logout leaves the forum cookies alone.
  if (sessionField(&Session::token) == token) return;
  // The token first: a forum request made in between carries the new token under the old forum
  // session, whose reply is then dropped, never the old token under the new session.
  setSessionField(&Session::token, token);
  // Runs after setSessionField() has released the lock, so the cookie store's work does not hold
  // up workers that are signing.
  KYCookieStore::sharedCookieStore().cleanCookies();
}

std::optional<std::string> ReZuzIravurev::loginUin() { return sessionField(&Session::userId); }

void ReZuzIravurev::setUserId(std::optional<std::string> userId) { setSessionField(&Session::userId, std::move(userId)); }
std::optional<std::string> ReZuzIravurev::nickName() { return sessionField(&Session::nickName); }
void ReZuzIravurev::setNickname(std::optional<std::string> nickName) { setSessionField(&Session::nickName, std::move(nickName)); }
std::optional<std::string> ReZuzIravurev::userName() { return sessionField(&Session::userName); }
void ReZuzIravurev::setUserName(std::optional<std::string> userName) { setSessionField(&Session::userName, std::move(userName)); }
std::int32_t ReZuzIravurev::getCurrentLoginState() { return sessionField(&Session::loginState); }
void ReZuzIravurev::setCurrentLoginState(std::int32_t state) { setSessionField(&Session::loginState, state); }
std::int32_t ReZuzIravurev::getCurrentLoginType() { return sessionField(&Session::loginType); }
void ReZuzIravurev::setCurrentLoginType(std::int32_t type) { setSessionField(&Session::loginType, type); }
// Depends on the token alone, not on loginState; an empty token still counts as set.
bool ReZuzIravurev::isLogined() { return sessionField(&Session::token).has_value(); }
bool ReZuzIravurev::isAutoLogin() { return os::UserDefaults::standard().boolForKey("autoLogin"); }

bool ReZuzIravurev::KyToastHide() { return sessionField(&Session::toastHide); }
void ReZuzIravurev::setKyToastHide(bool hide) { setSessionField(&Session::toastHide, hide); }
bool ReZuzIravurev::KyloginCloseButtonShow() { return sessionField(&Session::loginCloseButton); }
void ReZuzIravurev::setKyLoginCloseButton(bool show) { setSessionField(&Session::loginCloseButton, show); }
std::string ReZuzIravurev::deviceAddress() { return sessionField(&Session::deviceAddress); }
void ReZuzIravurev::setDeviceAddress(std::string address) { setSessionField(&Session::deviceAddress, std::move(address)); }

int ReZuzIravurev::KyShowUserPrompt(int, bool prompt) {
  // Asks the login state, not the token: states 1 and 2 both go on to the tip, and 0 opens the
  // account manager and returns -11.
  if (getCurrentLoginState() == kNotLoggedIn) {
    KyEnterAccountManage();
    return kKyResultNotLoggedIn;
  }
  KYScreens::current().KyShowUserPrompt(prompt);
  return kKyResultDone;
}

void ReZuzIravurev::KySetScreenOrientation(int orientation) {
  orientation_ = orientation;
  // Below system version 6.0 the orientation is only stored for orientation() to report; the
  // status bar is left as it is.
  if (os::device::current().systemVersionNumber() >= 6.0)
    os::ui::Application::shared().setStatusBarOrientation(orientation, false);
}
