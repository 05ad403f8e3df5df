// The facade's login entry, temporary-account login, re-authentication and logout.
#include <atomic>
#include <memory>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/device/Profile.h"
#include "os/dispatch/GlobalQueue.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/UserDefaults.h"
#include "os/runtime/Runtime.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "os/values/ValueConversion.h"

namespace {

constexpr const char kLogoutKey[] = "KR_UserDefault_Key_Logout";


// A text of a dictionary; none when absent or null.
std::optional<std::string> textOfEntry(const os::Dictionary* dictionary, std::string_view key) {
  if (!dictionary) return std::nullopt;
  os::Ref<os::Object> value = dictionary->object(key);
  if (!value || os::as<os::Null>(value)) return std::nullopt;
  return os::textOf(value);
}

std::atomic<std::uint64_t> generation{0};

}  // namespace

std::uint64_t ReZuzIravurev::sessionGeneration() { return generation.load(); }

std::optional<std::string> ReZuzIravurev::userIdText(const os::Object* value) {
  // Read as a code is: a whole number or decimal text; an id is never negative.
  KYReplyVerdict::Verdict id = KYReplyVerdict::ofCode(value);
  if (!id || *id < 0) return std::nullopt;
  return std::to_string(*id);
}

std::int32_t ReZuzIravurev::loginTypeOf(const os::Object* value) {
  // The reading saturates at the 32-bit limits, for texts and numbers alike.
  return os::intValue(value);
}

void ReZuzIravurev::registerRuntimeClass() {
  static os::Registration registration = os::runtime::ClassBuilder<ReZuzIravurev>("ReZuzIravurev")
                                             .method("handleAuth:userInfo:", &ReZuzIravurev::handleAuth)
                                             .registerClass();
}

int ReZuzIravurev::KyLogin(int flag) { return KyLoginEx(flag); }

int ReZuzIravurev::KyLoginEx(int) {
  bool loggedOut = os::UserDefaults::standard().boolForKey(kLogoutKey);
  os::Ref<os::Array> accounts = readAccountList();
  if (accounts->count() == 0) {
    KYScreens::current().showLoginPage(nullptr);
    return kKyResultDone;
  }
  if (loggedOut) {
    // Kept as the system always did: the state claims an account while the manager is open.
    setCurrentLoginState(kFullAccount);
    KyEnterAccountManage();
    return kKyResultDone;
  }
  auto* first = os::as<os::Dictionary>(accounts->at(0));
  std::optional<std::string> userId = textOfEntry(first, "KR_Platform_UserID");
  os::Ref<os::Dictionary> record = userId ? readUserInfo(*userId) : nullptr;
  std::optional<std::string> token = textOfEntry(record.get(), "KR_Platform_Token");
  if (userId && token && KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable) {
    const auto& windows = os::ui::Application::shared().windows();
    if (!windows.empty()) os::ui::ProgressOverlay::showOn(windows.front(), true);
    KYLoginManager::instance().validateWithUserId(*userId, *token, this, "handleAuth:userInfo:");
    return kKyResultDone;
  }
  KyEnterAccountManage();
  return kKyResultDone;
}

void ReZuzIravurev::handleAuth(os::Ref<os::Dictionary> result, os::Ref<os::Dictionary> account) {
  std::optional<std::string> uid = textOfEntry(account.get(), "uid");
  os::Ref<os::Dictionary> remembered = uid ? getUserInfoByUid(*uid) : nullptr;
  // Only a verdict of 0 accepts the token: a missing, empty or other code rejects it.
  if (!KYReplyVerdict::isSuccess(KYReplyVerdict::ofCode(result ? result->object("error_code").get() : nullptr))) {
    setUserId(std::nullopt);
    setSessionId(std::nullopt);
    reAuth(textOfEntry(remembered.get(), "KR_Platform_UserName").value_or(""),
           loginTypeOf(remembered ? remembered->object("KR_Platform_UserType").get() : nullptr));
    return;
  }
  // The check's reply carried a session and has logged the player in already: asking for the
  // profile would complete the login a second time.
  if (result->contains("token")) return;
  KYLoginManager::instance().getUserInfoWithUserId(uid.value_or(""), textOfEntry(account.get(), "token").value_or(""),
                                                   nullptr, "");
}

void ReZuzIravurev::reAuth(const std::string& userName, int type) {
  KyEnterAccountManage();
  if (type >= 1)
    KYScreens::current().showOutsideLogin(type);
  else
    KYScreens::current().showAccountLoginForm(userName);
}

void ReZuzIravurev::KySwitchAccount() { KyEnterAccountManage(); }

int ReZuzIravurev::KyEnterAccountManage() {
  os::Ref<os::Array> accounts = readAccountList();
  if (accounts->count() == 0) return KyLoginEx(0);
  os::Ref<os::Array> entries = os::Array::make();
  for (const os::Ref<os::Object>& item : *accounts) {
    auto* account = os::as<os::Dictionary>(item);
    std::optional<std::string> nick = textOfEntry(account, "KR_Platform_NickName");
    if (!nick || nick->empty()) continue;
    std::optional<std::string> userId = textOfEntry(account, "KR_Platform_UserID");
    os::Ref<os::Dictionary> record = userId ? readUserInfo(*userId) : nullptr;
    // In this order, up to the first missing value.
    std::pair<const char*, std::optional<std::string>> fields[] = {
        {"userType", textOfEntry(account, "KR_Platform_UserType")},
        {"nickName", nick},
        {"userName", textOfEntry(account, "KR_Platform_UserName")},
        {"userId", userId},
        {"token", textOfEntry(record.get(), "KR_Platform_Token")}};
    os::Ref<os::Dictionary> entry = os::Dictionary::make();
    for (const auto& [key, value] : fields) {
      if (!value) break;
      entry->setText(key, *value);
    }
    entries->add(entry);
  }
  KYScreens::current().showLoginPage(entries);
  return kKyResultDone;
}

int ReZuzIravurev::KyLogout(int flag) {
  os::NotificationCenter::defaultCenter().post(KYSessionWillEndNotice);
  // Whatever is still on its way for the session being left is dropped, also when the logout
  // comes while a login is only under way.
  ++generation;
  if (getCurrentLoginState() == kNotLoggedIn) return kKyResultNotLoggedIn;
  os::UserDefaults& defaults = os::UserDefaults::standard();
  defaults.setBool(kLogoutKey, true);
  defaults.synchronize();
  defaults.setBool("autoLogin", false);
  if (flag == 1 && loginUin()) {
    deleteAccount(*loginUin());
    delUserInfo(*loginUin());
  }
  setCurrentLoginState(kNotLoggedIn);
  setSessionId(std::nullopt);
  setUserId(std::string());
  setUserName(std::string());
  os::NotificationCenter::defaultCenter().post(kKyCPLeavePlatformNotification, nullptr,
                                               nlohmann::ordered_json{{"result", "1"}, {"type", std::to_string(flag)}});
  return kKyResultDone;
}

int ReZuzIravurev::KyLoginFs(int) {
  os::Ref<os::ui::AlertView> alert = os::ui::AlertView::make(
      "将以试玩账号进入游戏", "为了保障账号安全，建议进入游戏后尽快升级完善为正式账号（支持手机、邮箱、微博、QQ等方式）。",
      this, std::string("取消"), {"确定"});
  alert->show();  // its window keeps it until a button dismisses it
  return kKyResultDone;
}

void ReZuzIravurev::alertViewClickedButtonAtIndex(os::ui::AlertView*, int index) {
  if (index != 1) return;
  KYScreens::current().showLoading("登录中");
  startLoadingFastAccount();
}

void ReZuzIravurev::startLoadingFastAccount() {
  std::optional<std::string> deviceKey =
      os::device::current().systemVersionNumber() < 7.0 ? KYUtil::getMacAddress() : KYUtil::sharedDeviceId();
  os::Ref<os::Array> list = os::Array::make();
  for (auto [key, value] : {std::pair<const char*, std::string>{"mac", deviceKey.value_or("")},
                            std::pair<const char*, std::string>{"app_id", std::to_string(appId())}}) {
    os::Ref<os::Dictionary> entry = os::Dictionary::make();
    entry->setText(key, value);
    list->add(entry);
  }
  // Signed here, so the worker reads none of the facade's state: it only sends and parses.
  os::Ref<os::Dictionary> params = KYUtil::signParameter(*list);
  std::string url = KYLoginManager::accountServer() + "m/api/tempLogin";
  auto reply = std::make_shared<os::Ref<os::Object>>();
  std::uint64_t sentFor = sessionGeneration();
  os::GlobalQueue::shared().async(
      [url, params, reply] { *reply = KYRequest::syncRequestWithURL(url, "POST", params.get()); },
      [reply, sentFor] {
        // A logout while the request ran: the player no longer waits for this login.
        if (sentFor != sessionGeneration()) return KYScreens::current().stopLoading();
        defaultPlatform().handleFastAccountData(*reply);
      });
}

void ReZuzIravurev::handleFastAccountData(const os::Ref<os::Object>& reply) {
  KYScreens::current().stopLoading();
  os::NotificationCenter& center = os::NotificationCenter::defaultCenter();
  auto* answer = os::as<os::Dictionary>(reply);
  auto* info = answer ? os::as<os::Dictionary>(answer->object("get_info")) : nullptr;
  std::optional<std::string> token = textOfEntry(info, "access_token");
  // The id may be missing (the login then keeps no account), but one the stores could not keep
  // is refused rather than half stored.
  os::Ref<os::Object> rawId = info ? info->object("user_id") : nullptr;
  const bool hasId = rawId && !os::as<os::Null>(rawId);
  std::optional<std::string> userId = hasId ? userIdText(rawId.get()) : std::nullopt;
  if (!KYReplyVerdict::isSuccess(KYReplyVerdict::of(answer)) || !token || (hasId && !userId)) {
    // Without a token, or with an id the stores cannot keep, the login cannot complete: the game
    // hears a failure like any other.
    center.post(kKyCPLoginNotification, nullptr, nlohmann::ordered_json{{"error_code", "10003"}, {"result", "0"}});
    return;
  }
  std::optional<std::string> account = textOfEntry(info, "user_account");
  std::optional<std::string> name = textOfEntry(info, "user_name");

  os::UserDefaults& defaults = os::UserDefaults::standard();
  defaults.setBool(kLogoutKey, false);
  defaults.synchronize();

  setSessionId(token);
  setUserId(userId);
  setUserName(account);
  setNickname(name);
  setCurrentLoginState(kTemporaryAccount);
  setCurrentLoginType(-1);
  if (userId) {
    updateAccountList();
    saveUserInfo(*userId);
  }
  addLogin(userId.value_or(""));
  center.post(kKyCPLoginNotification, nullptr,
              nlohmann::ordered_json{{"token", *token},
                                     {"uid", userId.value_or("")},
                                     {"userName", account.value_or("游客")},
                                     {"nickName", name.value_or("游客")},
                                     {"userType", "-1"}});
}
