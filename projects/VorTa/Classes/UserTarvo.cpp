/*
 * Bridges script calls to the platform kit, and the kit's notifications back to the script.
 * configDeveloperInfo has to run first: it registers the settings with the kit and then
 * subscribes, and without that no result reaches the script. Calls such as login and payForProduct
 * return nothing; their outcome arrives later as a notification, whose handler passes a code and
 * text through send. Callbacks that outlive a call hold the plugin weakly and do nothing once it
 * is gone. The web page, push and forum calls bypass the notifications, and registerUserTarvo
 * makes the class and its methods reachable by name.
 */
#include "projects/VorTa/Classes/UserTarvo.h"

#include <cctype>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "KyUniversalPlatformKit/KYUCallBackObject.h"
#include "KyUniversalPlatformKit/KYUInitialConfigure.h"
#include "KyUniversalPlatformKit/KYUPayInfo.h"
#include "KyUniversalPlatformKit/KYUPlatformKit.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/Settings.h"
#include "os/runtime/Runtime.h"
#include "os/services/PushClient.h"
#include "os/services/UrlOpener.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"
#include "plugin/protocols/ResultWrappers.h"

namespace vorta {

namespace {

// A setting's text; a number in its decimal form.
std::string settingText(const char* key) {
  // An unset setting and a JSON null both come back as empty text, so callers test only for empty.
  std::optional<nlohmann::json> value = os::Settings::instance().get(key);
  if (!value || value->is_null()) return {};
  // Text is taken out with get because dump would keep the JSON quotes; a number such as 1024
  // dumps as "1024", so an id may be written either way in a settings file.
  return value->is_string() ? value->get<std::string>() : value->dump();
}

// The shared kit can be null, so each caller tests the pointer and then skips its action or
// answers with empty text.
KYUPlatformKit* kit() { return KYUPlatformKit::sharedInstance(); }

// Script text reaches the system's opener or a web page only as a web link: http or https.
bool isWebLink(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
  // of non-ASCII text can be where char is signed.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https";
}

// The separator goes in front of a key once there is text, so "a" and "b" give "a, b" and an empty
// list gives empty text.
std::string joinedKeys(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
  return text;
}

}  // namespace

void UserTarvo::configDeveloperInfo(const os::Ref<os::Dictionary>& devInfo) {
  // The map may carry keys of its own: the trace shows its key names only.
  if (debug_) os::log("configDeveloperInfo invoked ({%s})", joinedKeys(devInfo ? devInfo->keys() : std::vector<std::string>{}).c_str());
  // The order of the four arguments matters: platform id and key, then kit id and key. All are
  // plain strings, so a swap would still compile.
  auto configure = std::make_shared<KYUInitialTRConfigure>(settingText(kPlatformAppIdSetting), settingText(kPlatformAppKeySetting),
                                                           settingText(kKitAppIdSetting), settingText(kKitAppKeySetting));
  // Without the setting the adapter's own name stays ("塔沃游戏平台"), not an empty one.
  if (std::string name = settingText(kAppNameSetting); !name.empty()) configure->setAppName(name);
  configure->setIsClearAutoLoginAfterLogout(true);
  if (KYUPlatformKit* shared = kit()) shared->registerAppWithConfigrue(configure);
  // Subscribing does not depend on the kit being there, and it runs on every configuration because
  // subscribe starts by dropping the earlier subscriptions.
  subscribe();
}

void UserTarvo::subscribe() {
  // A second configuration replaces the subscriptions, so each event reaches the script once.
  subscriptions_.clear();
  os::NotificationCenter& center = os::NotificationCenter::defaultCenter();
  // The subscriptions are a member of this object, so a strong reference in their handlers would
  // form a cycle and keep the plugin alive for good.
  os::Weak<UserTarvo> weak(this);
  // The handler is taken by value and copied into the stored closure, since it runs long after
  // this local helper has gone. The locked reference keeps the plugin alive while the handler
  // runs, even if the script drops it meanwhile.
  auto observe = [&](const char* name, std::function<void(UserTarvo&, const KYUCallBackObject&)> handler) {
    subscriptions_.add(center.observe(name, nullptr, [weak, handler](const os::Notification& n) {
      if (os::Ref<UserTarvo> self = weak.lock()) handler(*self, KYUCallBackObject::fromJson(n.object));
    }));
  };
  // Keeps only the pointer to the line, so it must be given string literals, which last as long as
  // the process.
  auto logLine = [](const char* line) {
    return [line](UserTarvo&, const KYUCallBackObject&) { os::log("%s", line); };
  };
  auto nothing = [](UserTarvo&, const KYUCallBackObject&) {};
  observe(KYUPlatformInitializationSucceedNotification, nothing);
  observe(KYUPlatformInitializationFailedNotification, nothing);
  observe(KYUPlatformLoginSucceedNotification, [](UserTarvo& self, const KYUCallBackObject&) {
    KYUPlatformKit* shared = kit();
    // The temporary string from value_or lives until the end of the whole statement, so its c_str
    // stays valid during the log call.
    os::log("%s", (shared ? shared->userId() : std::nullopt).value_or("(null)").c_str());
    self.send(0, "success");
  });
  observe(KYUPlatformLoginFailedNotification, [](UserTarvo& self, const KYUCallBackObject&) { self.send(1, "failed"); });
  observe(KYUPlatformPaymentSucceedNotification, [](UserTarvo& self, const KYUCallBackObject& callback) {
    std::string order = callback.object().is_string() ? callback.object().get<std::string>() : "(null)";
    os::log("购买成功 -- 订单号：%s", order.c_str());
    // The "(null)" placeholder is for the log only. An order "A17" is sent as code 4 with "A17"; a
    // callback whose object is not text is sent as code 4 with empty text.
    self.send(4, callback.object().is_string() ? order : "");
  });
  // A failed payment is logged and sends no result to the script. A cancelled one gets a longer
  // line, which says the actual outcome has to be confirmed with the server.
  observe(KYUPlatformPaymentFailedNotification, [](UserTarvo&, const KYUCallBackObject& callback) {
    std::string order = callback.object().is_string() ? callback.object().get<std::string>() : "(null)";
    if (callback.code() == KYUPayCancelled)
      os::log("购买失败 -- 订单号：%s 原因：%s,具体购买结果请向服务器确认", order.c_str(), callback.message().c_str());
    else
      os::log("购买失败 -- 订单号：%s 原因：%s", order.c_str(), callback.message().c_str());
  });
  observe(KYUPlatformLogoutSucceedNotification, [](UserTarvo& self, const KYUCallBackObject&) { self.send(2, "logout"); });
  observe(KYUPlatformDidClosePageViewNotification, nothing);
  observe(kKyCPLeaveGameHelpNotification, logLine("+++++++++++++++ leave Game Help"));
  observe(kKyCPLeaveSettingNotification, logLine("+++++++++++++++ leave Setting Page"));
  observe(kKyCPUserPortraitDidChange, logLine("+++++++++++++++ Upload User Portrait"));
  observe(kKyCPUserInfoDidChange, logLine("+++++++++++++++ Change User Info"));
  observe(kKyCPUserImproveAccount, logLine("+++++++++++++++ Improve User Account"));
  observe(kKyKeyboardNeedDismissNotification, logLine("+++++++++++++++ keyboard need hide"));
}

// Every result for the script leaves through here, with this object named as the plugin it comes
// from.
void UserTarvo::send(int code, const std::string& message) { tessera::plugin::UserWrapper::onActionResult(this, code, message); }

void UserTarvo::login() {
  if (debug_) os::log("login invoked");
  if (KYUPlatformKit* shared = kit()) shared->login();
}

void UserTarvo::logout() {
  if (debug_) os::log("logout invoked");
  if (KYUPlatformKit* shared = kit()) shared->logout();
}

bool UserTarvo::isLogined() {
  if (debug_) os::log("isLogined invoked");
  return true;
}

std::string UserTarvo::getSessionID() {
  if (debug_) os::log("getSessionID invoked");
  KYUPlatformKit* shared = kit();
  // A missing kit and a missing token give the same empty text, so the script cannot tell them
  // apart.
  return (shared ? shared->token() : std::nullopt).value_or("");
}

// Copies the script's map into the kit's pay info, with the price as a 32-bit integer and the
// description as the ext text. Nothing is returned: the outcome comes through the payment handlers
// set up in subscribe.
void UserTarvo::payForProduct(const os::Ref<os::Dictionary>& product) {
  if (debug_) os::log("payForProduct");
  auto text = [&](const char* key) { return product ? os::stringOf(product->object(key)) : std::string(); };
  std::int32_t price = product ? os::intValue(product->object("needPayCoins")) : 0;
  auto payInfo = std::make_shared<KYUTRPayInfo>(price, text("cooOrderSerial"), text("productName"));
  payInfo->setExt(text("payDescription"));
  if (KYUPlatformKit* shared = kit()) shared->pay(payInfo);
}

// The 1 is a fixed answer, given also when there is no kit and no page opens.
int UserTarvo::NdEnterAccountManage() {
  if (KYUPlatformKit* shared = kit()) shared->currentRealPlatform().KyEnterUserSetting();
  return 1;
}

void UserTarvo::NdSwitchAccount() {
  if (KYUPlatformKit* shared = kit()) shared->currentRealPlatform().KyEnterUserSetting();
}

std::string UserTarvo::nickName() {
  KYUPlatformKit* shared = kit();
  // The name given to the script is the kit's user id, and loginUin hands out the same value.
  return (shared ? shared->userId() : std::nullopt).value_or("");
}

std::string UserTarvo::loginUin() { return nickName(); }

void UserTarvo::openBroadcase(const os::Ref<os::Dictionary>& info) {
  std::string url = info ? os::stringOf(info->object("url")) : std::string();
  // Without an address the page opens empty, with its close button; any address but a web link
  // opens nothing.
  if (!url.empty() && !isWebLink(url)) {
    os::log("openBroadcase: only http and https links are opened");
    return;
  }
  // Without a key window the bounds are default ones and the page is never attached to a window.
  os::ui::Window* window = os::ui::Application::shared().keyWindow();
  os::ui::Rect bounds = window ? window->bounds() : os::ui::Rect();
  double x = bounds.origin.x, y = bounds.origin.y, w = bounds.size.width, h = bounds.size.height;
  // Leaves a twentieth of the width free on each side and a fifth of the height above and below: a
  // 320 by 480 window gives a page at 16, 96 that is 288 by 288.
  os::ui::Rect frame(x + w / 20, y + h / 5, w - w / 10, 3 * h / 5);
  os::Ref<os::ui::WebView> page = os::ui::WebView::make(frame);
  page->scrollView()->setBounces(false);
  os::log("webview areadddd========= %f,%f", w, h);
  page->setBackgroundColor(os::ui::Color::clear());
  page->setOpaque(true);
  if (window) window->addSubview(page);
  page->loadRequest(os::net::Request(url));

  os::Ref<os::ui::Image> normal = KYResourceBundle::image("vr_common_close0.png");
  os::ui::Size image = normal ? normal->size() : os::ui::Size();
  double width = frame.size.width;
  // Coordinates are relative to the page. The button is half the image's size and centred on the
  // top right corner: a 60 by 60 image on a page 288 wide gives a 30 by 30 button at 273, -15,
  // whose centre is 288, 0.
  os::Ref<os::ui::Button> close = os::ui::Button::make(
      os::ui::ButtonType::Custom, os::ui::Rect(width - image.width / 4, -image.height / 4, image.width / 2, image.height / 2));
  os::log("webview xxx %f,%f", width, page->frame().size.width);
  close->setBackgroundImage(normal, os::ui::kControlStateNormal);
  close->setBackgroundImage(KYResourceBundle::image("vr_common_close1.png"), os::ui::kControlStateSelected);
  os::Weak<UserTarvo> weak(this);
  close->addTarget(
      this,
      [weak](os::ui::Control* sender, unsigned) {
        if (os::Ref<UserTarvo> self = weak.lock()) self->GoTwoAction(sender);
      },
      os::ui::kControlEventTouchUpInside);
  page->setScalesPageToFit(false);
  // The button has to be a direct child of the page, because GoTwoAction finds the page as the
  // button's superview.
  page->addSubview(close);
}

void UserTarvo::GoTwoAction(os::ui::Control* sender) {
  // No member keeps the page, so it is reached from the button; removing it takes the button away
  // too. A null sender or one without a superview is ignored.
  if (sender && sender->superview()) sender->superview()->removeFromSuperview();
}

// Only the keys count and the values are ignored; a null map sets an empty tag list. The service's
// answer goes to tagsAliasCallback, or nowhere if the plugin has gone by then.
void UserTarvo::setPushTags(const os::Ref<os::Dictionary>& tags) {
  os::Weak<UserTarvo> weak(this);
  os::services::PushClient::shared().setTags(
      tags ? tags->keys() : std::vector<std::string>{},
      [weak](int code, const std::vector<std::string>& set, const std::string& alias) {
        if (os::Ref<UserTarvo> self = weak.lock()) self->tagsAliasCallback(code, set, alias);
      });
}

void UserTarvo::setPushAlias(const std::string& alias) {
  os::Weak<UserTarvo> weak(this);
  os::services::PushClient::shared().setAlias(
      alias, [weak](int code, const std::vector<std::string>& set, const std::string& name) {
        if (os::Ref<UserTarvo> self = weak.lock()) self->tagsAliasCallback(code, set, name);
      });
}

// Shared end point of setPushTags and setPushAlias; it only logs, so the script does not learn the
// result code.
void UserTarvo::tagsAliasCallback(int code, const std::vector<std::string>& tags, const std::string& alias) {
  os::log("rescode: %d, \ntags: {(%s)}, \nalias: %s\n", code, joinedKeys(tags).c_str(), alias.c_str());
}

void UserTarvo::entenDiscuzPage() { ReZuzIravurev::defaultPlatform().KyEnterDiscuzPage(); }

void UserTarvo::go2star(const std::string& url) {
  // Empty text is refused here as well, unlike in openBroadcase, which lets an empty address
  // through.
  if (!isWebLink(url)) {
    os::log("go2star: only http and https links are opened");
    return;
  }
  os::services::UrlOpener::shared().openUrl(url);
}

void registerUserTarvo() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Both keys are marked before the class is registered, so the marking is in place before a
    // plugin loaded by name can read them in configDeveloperInfo.
    os::Settings::instance().markSecret(UserTarvo::kPlatformAppKeySetting);
    os::Settings::instance().markSecret(UserTarvo::kKitAppKeySetting);
    // Kept for the life of the process: the plugin may be loaded until exit.
    static os::Registration cls = os::runtime::ClassBuilder<UserTarvo>("UserTarvo")
                                      .conforms("InterfaceUser")
                                      .method("configDeveloperInfo:", &UserTarvo::configDeveloperInfo)
                                      .method("login", &UserTarvo::login)
                                      .method("logout", &UserTarvo::logout)
                                      .method("isLogined", &UserTarvo::isLogined)
                                      .method("getSessionID", &UserTarvo::getSessionID)
                                      .method("payForProduct:", &UserTarvo::payForProduct)
                                      .method("setDebugMode:", &UserTarvo::setDebugMode)
                                      .method("getSDKVersion", &UserTarvo::getSDKVersion)
                                      .method("getPluginVersion", &UserTarvo::getPluginVersion)
                                      .method("NdEnterAccountManage", &UserTarvo::NdEnterAccountManage)
                                      .method("NdSwitchAccount", &UserTarvo::NdSwitchAccount)
                                      .method("nickName", &UserTarvo::nickName)
                                      .method("loginUin", &UserTarvo::loginUin)
                                      .method("openBroadcase:", &UserTarvo::openBroadcase)
                                      .method("GoTwoAction:",
                                              std::function<os::runtime::Result(UserTarvo&, const os::Ref<os::Object>*)>(
                                                  [](UserTarvo& self, const os::Ref<os::Object>* args) {
                                                    // Wrapped by hand because the method takes a raw
                                                    // control pointer while the runtime passes object
                                                    // references. The single colon in the registered
                                                    // name stands for the one argument read as args[0].
                                                    self.GoTwoAction(os::as<os::ui::Control>(args[0]));
                                                    return os::runtime::Result::none();
                                                  }))
                                      .method("setPushTags:", &UserTarvo::setPushTags)
                                      .method("setPushAlias:", &UserTarvo::setPushAlias)
                                      .method("entenDiscuzPage", &UserTarvo::entenDiscuzPage)
                                      .method("go2star:", &UserTarvo::go2star)
                                      .method("debug", &UserTarvo::debug)
                                      .method("setDebug:", &UserTarvo::setDebug)
                                      .registerClass();
  });
}

}  // namespace vorta
