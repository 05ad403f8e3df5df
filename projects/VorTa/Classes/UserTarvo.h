#pragma once
// The game's plugin for the game platform (loaded by the class name "UserTarvo", adopting the
// user interface only): sign-in, sign-out and the session token through the universal kit,
// payment, the account centre and the forum, a web notice page and the push service's tags and
// alias. The kit's public notifications become user-protocol results for the script listener:
// 0 "success", 1 "failed", 2 "logout", 4 with the paid order's id. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "os/foundation/NotificationCenter.h"
#include "os/values/Value.h"

namespace os {
struct Notification;
}
namespace os::ui {
class Control;
}

namespace vorta {

class UserTarvo : public os::Object {
 public:
  // The settings the kit is configured from ("platform.appKey" and "kit.appKey" are secret).
  static constexpr const char* kPlatformAppIdSetting = "platform.appId";
  static constexpr const char* kPlatformAppKeySetting = "platform.appKey";
  static constexpr const char* kKitAppIdSetting = "kit.appId";
  static constexpr const char* kKitAppKeySetting = "kit.appKey";
  static constexpr const char* kAppNameSetting = "app.name";

  // Configures the kit from the settings and subscribes to its notifications again (each event
  // reaches the script once, however often this runs). The map's contents play no part.
  void configDeveloperInfo(const os::Ref<os::Dictionary>& devInfo);
  void login();
  void logout();
  // Always true.
  bool isLogined();
  // The kit token ("" while logged out).
  std::string getSessionID();
  // {cooOrderSerial, needPayCoins, payDescription, productName}: the kit pays for it.
  void payForProduct(const os::Ref<os::Dictionary>& product);
  void setDebugMode(bool debug) { debug_ = debug; }
  std::string getSDKVersion() { return "20130910_3.2.6.1"; }
  std::string getPluginVersion() { return "3.2.6.1"; }
  // Opens the account centre; answers 1.
  int NdEnterAccountManage();
  void NdSwitchAccount();
  // The kit user id ("" while logged out).
  std::string nickName();
  std::string loginUin();
  // A web page of {url} over the key window, with a close button on its top right corner.
  void openBroadcase(const os::Ref<os::Dictionary>& info);
  // The close button's action: takes the notice page away.
  void GoTwoAction(os::ui::Control* sender);
  // The map's keys as the push service's tags.
  void setPushTags(const os::Ref<os::Dictionary>& tags);
  void setPushAlias(const std::string& alias);
  void tagsAliasCallback(int code, const std::vector<std::string>& tags, const std::string& alias);
  void entenDiscuzPage();
  // Opens an http or https link elsewhere; any other link is refused with a log line.
  void go2star(const std::string& url);

  bool debug() const { return debug_; }
  void setDebug(bool debug) { debug_ = debug; }

 private:
  void subscribe();
  void send(int code, const std::string& message);

  bool debug_ = false;
  os::Subscriptions subscriptions_;
};

// Makes "UserTarvo" loadable by name (once per process).
void registerUserTarvo();

}  // namespace vorta
