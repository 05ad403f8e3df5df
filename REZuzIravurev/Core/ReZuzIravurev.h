#pragma once
// The platform SDK's facade: the one shared object through which the game configures the SDK
// (application id and key, channel, name, presentation flags), and the session of the logged-in
// player, which belongs to the class (one copy per process, whatever instance asks). It also names
// the SDK's notifications. Main thread only, except the lock around making the shared instance and
// the configuration and session values, which workers read (as copies, under one lock).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/AlertView.h"
#include "os/values/Value.h"

class KyBuyInfo;
class KyLastLoginUserInfo;
class KYMYSettingDataManager;
namespace os::ui {
class Image;
class View;
struct Point;
struct Rect;
}  // namespace os::ui

// The SDK's notifications; each name's text is the name itself.
inline constexpr const char kKyCPLoginNotification[] = "kKyCPLoginNotification";
inline constexpr const char kKyCPLeavePlatformNotification[] = "kKyCPLeavePlatformNotification";
inline constexpr const char kKyCPBuyResultNotification[] = "kKyCPBuyResultNotification";
inline constexpr const char kKyCPLeaveGameHelpNotification[] = "kKyCPLeaveGameHelpNotification";
inline constexpr const char kKyCPLeaveSettingNotification[] = "kKyCPLeaveSettingNotification";
inline constexpr const char kKyCPUserPortraitDidChange[] = "kKyCPUserPortraitDidChange";
inline constexpr const char kKyCPUserInfoDidChange[] = "kKyCPUserInfoDidChange";
inline constexpr const char kKyCPUserImproveAccount[] = "kKyCPUserImproveAccount";
inline constexpr const char kKyKeyboardNeedDismissNotification[] = "kKyKeyboardNeedDismissNotification";
inline constexpr const char kKyCPCheckNotification[] = "kKyCPCheckNotification";
inline constexpr const char kKyCPResetPasswordNotification[] = "kKyCPResetPasswordNotification";
inline constexpr const char kKyCPRegisterNotification[] = "kKyCPRegisterNotification";
// Asks the open SDK page to close.
inline constexpr const char KYCloseSettingViewNotice[] = "KYCloseSettingViewNotice";
// Posted by KyLogout before anything of the session changes: what belongs to the session (an
// open payment page) ends with it while the session still holds.
inline constexpr const char KYSessionWillEndNotice[] = "KYSessionWillEndNotice";

// Results of the facade's entry points.
inline constexpr int kKyResultDone = 0;
inline constexpr int kKyResultNotLoggedIn = -11;

class ReZuzIravurev : public os::Object, public os::ui::AlertViewDelegate {
 public:
  // Login states.
  enum LoginState : std::int32_t { kNotLoggedIn = 0, kTemporaryAccount = 1, kFullAccount = 2 };

  // The shared instance, made on first use.
  static ReZuzIravurev& defaultPlatform();
  // A new facade only while no instance exists (it becomes the shared one); null afterwards.
  static os::Ref<ReZuzIravurev> allocWithZone();

  ~ReZuzIravurev() override;

  // Configuration. Workers sign requests with the id, key and channel while the main thread
  // configures the facade again, so these are read and written under the session's lock and
  // handed out as copies.
  std::int32_t appId() const;
  // Refuses 0 and negative ids (the old value stays).
  bool setAppId(std::int32_t appId);
  std::int32_t KYAppId() const { return appId(); }
  void setKYAppId(std::int32_t appId);

  std::string appKey() const;
  // Refuses an empty key.
  bool setAppKey(const std::string& appKey);
  std::string KYAppKey() const { return appKey(); }
  void setKYAppKey(std::string appKey);

  std::string ChannelId() const;
  // Refuses an empty channel.
  bool setChannelId(const std::string& channelId);
  std::string KYChannelId() const { return ChannelId(); }
  void setKYChannelId(std::string channelId);

  // Everything a sign takes, read together under one lock: no sign mixes one configuration's key
  // with another's id, or one session's user id with another's token.
  struct SigningValues {
    std::int32_t appId = 0;
    std::string appKey, channelId;
    std::optional<std::string> userId, token;
  };
  SigningValues signingValues() const;

  // The game's name on the SDK's screens; "塔沃游戏平台" while none is set.
  std::string appName() const;
  // Ignores none.
  void setAppName(const std::optional<std::string>& appName);
  const std::optional<std::string>& KYAppName() const { return appName_; }
  void setKYAppName(std::optional<std::string> appName) { appName_ = std::move(appName); }

  std::int32_t orientation() const { return orientation_; }
  void KySetAutoRotation(bool autoRotate) { shouldAutoRotate_ = autoRotate; }
  bool KyShouldAutoRotation() const { return shouldAutoRotate_; }

  bool KYShouldPostKeyboardDismissNotification() const { return postKeyboardDismiss_; }
  void setKyShouldPostKeyboardDismissNotification(bool post) { postKeyboardDismiss_ = post; }
  void setKYShouldPostKeyboardDismissNotification(bool post) { postKeyboardDismiss_ = post; }

  bool showLoadingWhenAutoLogin() const { return showLoadingWhenAutoLogin_; }
  void setShowLoadingWhenAutoLogin(bool show) { showLoadingWhenAutoLogin_ = show; }

  // The session (class level). The main thread changes it on login, logout, a token refresh and
  // an expired login while workers sign requests with it, so every field is read and written
  // under one lock and the texts are handed out as copies.
  static std::optional<std::string> sessionId();
  // The same token again changes nothing; another one (or none) first drops the forum's session.
  static void setSessionId(const std::optional<std::string>& token);
  static std::optional<std::string> loginUin();
  static void setUserId(std::optional<std::string> userId);
  static std::optional<std::string> nickName();
  static void setNickname(std::optional<std::string> nickName);
  static std::optional<std::string> userName();
  static void setUserName(std::optional<std::string> userName);
  static std::int32_t getCurrentLoginState();
  static void setCurrentLoginState(std::int32_t state);
  static std::int32_t getCurrentLoginType();
  static void setCurrentLoginType(std::int32_t type);
  // A session token is set.
  static bool isLogined();
  // Advanced by every call of KyLogout (also one that finds nobody logged in): a login reply or a
  // post-login prompt made before it belongs to a session that has ended, and is dropped.
  static std::uint64_t sessionGeneration();
  // A user id as a login reply gives it and the stores keep it: a whole number from 0 to 2^63-1,
  // or its decimal text, written in decimal; none for anything else (negative, fractional, other
  // text, missing).
  static std::optional<std::string> userIdText(const os::Object* value);
  // A login type (an account's source) as a login reply gives it and the remembered accounts keep
  // it: the integer reading of a number or text, saturated to 32 bits as the stores write it, so
  // "4294967295" from another app reads 2147483647 (an outside kind beyond the known ones), never
  // -1 (a temporary account); 0 for a missing or other value.
  static std::int32_t loginTypeOf(const os::Object* value);
  // The defaults' "autoLogin" flag.
  static bool isAutoLogin();

  static bool KyToastHide();
  static void setKyToastHide(bool hide);
  static bool KyloginCloseButtonShow();
  static void setKyLoginCloseButton(bool show);
  // The device's address text, taken when statistics start.
  static std::string deviceAddress();
  static void setDeviceAddress(std::string address);

  // Statistics and crash capture (started by the facade's creation, stopped by its end). The
  // pings go to the log server of the setting "platform.logServer" (none while it is empty); their
  // replies are ignored and pings made offline are lost. An uncaught exception is kept in
  // Documents/"KYException.txt" and sent as one crash report at the next start.
  void statisticsStart();
  void clean();
  // The life-cycle "start" and the short "start" ping; the first 0.3 s after the facade was made,
  // then at each return to the foreground.
  void applicationDidBecomeActive();
  void applicationDidResignActive();
  void addLogin(const std::string& userId);
  void addRegister(const std::string& userId);
  // The log server's "start?" + device query + "&user_id=%d&action=%s", trimmed and escaped as one
  // address.
  std::string getSDKUrlType(const std::string& action, const std::string& userId) const;
  // The log server's "a?action=<action>", escaped.
  std::string getTarVoSDKUrlType(const std::string& action, const std::string& userId) const;
  // The log server's "error?" + the device query (escaped as an address) + `errorQuery` as it is.
  std::string getErrorInfo(const std::string& errorQuery) const;
  // "&times=..&name=..&reason=..&info=.." of a crash object, each value percent-encoded; info is
  // the stack gzipped and in Base64.
  static std::string errorInfoBase64(const os::Dictionary& crash);
  // Sends and deletes a kept crash file, then installs the exception handler.
  void appUncaughtException();
  std::string allinfo() const;
  os::Ref<os::Dictionary> tarvoAllInfo() const;
  static std::string kyCarrierName();
  static std::string kyNetWorkStatus();
  // The screen in pixels as the current interface orientation shows it.
  static std::pair<int, int> kyScreenSize();

  // Login entry: starts a new login. A first start shows the login page; after an explicit logout
  // the account manager; otherwise the last account's kept token is checked with the server and,
  // when the server still knows it, the login completes without the player (both arguments play
  // no part).
  int KyLogin(int flag);
  int KyLoginEx(int flag);
  // Temporary-account login: an alert asks the player to confirm (the facade is its delegate);
  // "确定" (index 1) shows the loading view "登录中" and asks the account server for this device's
  // temporary account. The result is kKyCPLoginNotification, also when the request fails.
  int KyLoginFs(int flag);
  void alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) override;
  // Main thread: signs the device's request and sends it from a worker; its reply (none on a
  // transport failure) comes back to handleFastAccountData on the main thread.
  void startLoadingFastAccount();
  // Main thread: the temporary-account reply completes the login, or posts the failure
  // {error_code "10003", result "0"} (a refusal, no reply, or no access token in get_info).
  void handleFastAccountData(const os::Ref<os::Object>& reply);
  // The token check's answer: {error_code, ...} and the account {uid, token}. Only a verdict of 0
  // accepts the token; a check whose reply logged the player in itself (its answer carries the
  // new "token") is complete, and only one that did not asks for the profile to complete it.
  void handleAuth(os::Ref<os::Dictionary> result, os::Ref<os::Dictionary> account);
  // The account manager, then the login form of that account (or its outside-account page).
  void reAuth(const std::string& userName, int type);
  // Ends the session; 1 also forgets the account on this device. -11 while nobody is logged in.
  // KYSessionWillEndNotice goes first, so an open payment page reports its cancel for the
  // session it was opened in.
  int KyLogout(int flag);
  void KySwitchAccount();
  // The login page listing the remembered accounts that have a nick name.
  int KyEnterAccountManage();
  // The tip after a login (the screens show it: nothing while KyToastHide is set, the
  // temporary-account tip for `prompt` after a temporary-account login, else the welcome tip).
  // While nobody is logged in: the account manager and -11. `flag` plays no part.
  int KyShowUserPrompt(int flag, bool prompt);
  // Stores the interface orientation and turns the status bar to it (not animated).
  void KySetScreenOrientation(int orientation);

  // Screen entries; the screens' library (rezuz_screens) defines them. The account centre, its
  // forum tab and customer service open from the main queue in a new screen container with its
  // dismiss button, the entry returning 0 at once; while nobody is logged in the account manager
  // opens instead and the entry returns -11.
  int KyEnterUserSetting();
  int KyEnterDiscuzPage();
  int KyEnterCustomerService();
  // The game help page presented over the game's controller, logged in or not; 0.
  int kyEnterGameHelpWithUrlString(const std::optional<std::string>& url);
  // Asks the open SDK page to close (KYCloseSettingViewNotice); 0.
  int KySendCloseSettingView();
  // A 50 x 50 view at `point` whose button opens the account centre; the game places it.
  os::Ref<os::ui::View> KySettingIconPoint(const os::ui::Point& point);

  // Profile changes through the shared settings data manager; the handler hears (success,
  // result, error) and stays for later answers of the same kind. A nick-name change that
  // succeeds becomes the session's nick name and the remembered entry's before the handler runs.
  using Completion = std::function<void(bool success, const os::Ref<os::Object>& result,
                                        const std::optional<std::string>& error)>;
  static KYMYSettingDataManager& SettingDataManagerInstance();
  void changeNickName(const std::optional<std::string>& nickName, Completion completion);
  void changeAvator(const os::Ref<os::ui::Image>& image, Completion completion);
  // Replace the handler a nick-name or avatar change calls (none: no handler).
  void setChangeNickNameCompletion(Completion completion) { nickNameCompletion_ = std::move(completion); }
  void setChangeAvatorCompletion(Completion completion) { avatarCompletion_ = std::move(completion); }
  // The data manager's answer (type 7 nick name, 0 avatar; others call nothing).
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type);

  // What the player sees: the game's frame with the SDK's views over it, at the screen's scale.
  static os::Ref<os::ui::Image> KyGetScreenShot();
  // `view` drawn into an opaque image of the rectangle's size at scale 1, from the view's own
  // origin (the rectangle's origin plays no part).
  static os::Ref<os::ui::Image> KyGetViewCapture(const os::ui::View* view, const os::ui::Rect& captureRect);
  // A local notification `seconds` from now: no repeat, badge 0, default sound, action "打开".
  bool KySetLocalNotification(double seconds, const std::string& alertBody);
  // The badge to 0 and every scheduled local notification cancelled.
  void KyCancelAllLocalNotification();

  // Payment entry: opens the payment page of the purchase over the game's controller. 0 without
  // network (after its toast) and when there is no window to show the page on; -11 while nobody
  // is logged in. Later outcomes come as kKyCPBuyResultNotification from the page.
  int KyUniPay(const os::Ref<KyBuyInfo>& buyInfo);

  // Remembered accounts. The list of the accounts that logged in on this device, most recent
  // first, lives on a pasteboard every app of the platform shares; each change of it is one
  // read-modify-write under the pasteboard's lock. Entries match by the integer value of their
  // user id, which counts only as decimal text ("07" is 7; "7a" matches nothing). Per user, a
  // record in this app's defaults keeps the session's names, and the token lives in the keychain.
  // Entries: {KR_Platform_UserID, KR_Platform_UserType, KR_Platform_UserName, KR_Platform_NickName},
  // cut at the first missing value. Main thread.
  os::Ref<os::Array> readAccountList();
  // Puts the current session's account at the front, replacing its older entry.
  void updateAccountList();
  void deleteAccount(const std::string& userId);
  void clearAccount();
  os::Ref<os::Dictionary> getUserInfoByUid(const std::string& userId);
  // None while the list is empty.
  os::Ref<KyLastLoginUserInfo> KyGetLastLoginUserInfo();
  // The record of `userId` from the current session: {KR_Platform_UserID, KR_Platform_Token,
  // KR_Platform_UserName, KR_Platform_NickName} cut at the first missing value, the token kept in
  // the keychain (a session without one removes the kept token).
  void saveUserInfo(const std::string& userId);
  // The record with its token; a token still kept in the defaults moves to the keychain.
  os::Ref<os::Dictionary> readUserInfo(const std::string& userId);
  void delUserInfo(const std::string& userId);

 private:
  ReZuzIravurev();
  // Makes the facade's target operations callable by selector.
  static void registerRuntimeClass();

  // Guarded by the session's lock.
  std::int32_t appId_ = 0;
  std::string appKey_;
  std::string channelId_ = "2";
  std::optional<std::string> appName_;
  std::int32_t orientation_ = 0;
  bool shouldAutoRotate_ = false;
  bool postKeyboardDismiss_ = false;
  bool showLoadingWhenAutoLogin_ = false;

  Completion nickNameCompletion_, avatarCompletion_;
  std::optional<std::string> pendingNickName_;

  os::Subscriptions appEvents_;
  os::TimerId firstStart_ = 0;
};
