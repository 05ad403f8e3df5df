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
ReZuzIravurev* sharedInstance = nullptr;

// The session belongs to the class: it outlives any facade object.
struct Session {
  std::int32_t loginState = ReZuzIravurev::kNotLoggedIn;
  std::int32_t loginType = 0;
  std::optional<std::string> token, userId, nickName, userName;
  bool toastHide = false;
  bool loginCloseButton = false;
  std::string deviceAddress;
};

Session& session() {
  static Session s;
  return s;
}

}  // namespace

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
  sharedInstance = new ReZuzIravurev();
  sharedInstance->retain();
  return os::Ref<ReZuzIravurev>(sharedInstance);
}

ReZuzIravurev::ReZuzIravurev() : shouldAutoRotate_(os::device::current().isPad()) {
  registerRuntimeClass();
  statisticsStart();
}

ReZuzIravurev::~ReZuzIravurev() { clean(); }

bool ReZuzIravurev::setAppId(std::int32_t appId) {
  if (appId <= 0) return false;
  appId_ = appId;
  return true;
}

bool ReZuzIravurev::setAppKey(const std::string& appKey) {
  if (appKey.empty()) return false;
  setKYAppKey(appKey);
  return true;
}

bool ReZuzIravurev::setChannelId(const std::string& channelId) {
  if (channelId.empty()) return false;
  setKYChannelId(channelId);
  return true;
}

std::string ReZuzIravurev::appName() const { return appName_ ? *appName_ : "塔沃游戏平台"; }

void ReZuzIravurev::setAppName(const std::optional<std::string>& appName) {
  if (appName) appName_ = appName;
}

const std::optional<std::string>& ReZuzIravurev::sessionId() { return session().token; }

void ReZuzIravurev::setSessionId(const std::optional<std::string>& token) {
  if (session().token == token) return;
  KYCookieStore::sharedCookieStore().cleanCookies();
  session().token = token;
}

const std::optional<std::string>& ReZuzIravurev::loginUin() { return session().userId; }
void ReZuzIravurev::setUserId(std::optional<std::string> userId) { session().userId = std::move(userId); }
const std::optional<std::string>& ReZuzIravurev::nickName() { return session().nickName; }
void ReZuzIravurev::setNickname(std::optional<std::string> nickName) { session().nickName = std::move(nickName); }
const std::optional<std::string>& ReZuzIravurev::userName() { return session().userName; }
void ReZuzIravurev::setUserName(std::optional<std::string> userName) { session().userName = std::move(userName); }
std::int32_t ReZuzIravurev::getCurrentLoginState() { return session().loginState; }
void ReZuzIravurev::setCurrentLoginState(std::int32_t state) { session().loginState = state; }
std::int32_t ReZuzIravurev::getCurrentLoginType() { return session().loginType; }
void ReZuzIravurev::setCurrentLoginType(std::int32_t type) { session().loginType = type; }
bool ReZuzIravurev::isLogined() { return session().token.has_value(); }
bool ReZuzIravurev::isAutoLogin() { return os::UserDefaults::standard().boolForKey("autoLogin"); }

bool ReZuzIravurev::KyToastHide() { return session().toastHide; }
void ReZuzIravurev::setKyToastHide(bool hide) { session().toastHide = hide; }
bool ReZuzIravurev::KyloginCloseButtonShow() { return session().loginCloseButton; }
void ReZuzIravurev::setKyLoginCloseButton(bool show) { session().loginCloseButton = show; }
const std::string& ReZuzIravurev::deviceAddress() { return session().deviceAddress; }
void ReZuzIravurev::setDeviceAddress(std::string address) { session().deviceAddress = std::move(address); }

int ReZuzIravurev::KyShowUserPrompt(int, bool prompt) {
  if (getCurrentLoginState() == kNotLoggedIn) {
    KyEnterAccountManage();
    return kKyResultNotLoggedIn;
  }
  KYScreens::current().KyShowUserPrompt(prompt);
  return kKyResultDone;
}

void ReZuzIravurev::KySetScreenOrientation(int orientation) {
  orientation_ = orientation;
  if (os::device::current().systemVersionNumber() >= 6.0)
    os::ui::Application::shared().setStatusBarOrientation(orientation, false);
}
