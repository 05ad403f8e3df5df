#pragma once
// The fixture of the login-screen tests: the screen-frame fixture (a key window whose root stands
// for the game's controller, the manual clock) with the kit's pages installed, the loopback account
// server knowing a token-only user, a full account with a password and a nick name, the facade
// configured, the login notifications collected and the log captured. At the end no container is
// left, the facade's session is cleared and no log line holds the key, a token, the password, a
// recovery code or a sign.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginViewController.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "os/ui/AlertView.h"
#include "os/ui/Driver.h"
#include "os/ui/ProgressOverlay.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/AccountServer.h"

namespace logintest {

inline constexpr const char kAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
inline constexpr int kAppId = 1046;
inline constexpr const char kToken[] = "tok-5f2a9c81e7";
inline constexpr const char kUserId[] = "27183";
inline constexpr const char kFullToken[] = "tok-full-31415";
inline constexpr const char kFullUserId[] = "31415";
inline constexpr const char kAccount[] = "player@vorta.example";
inline constexpr const char kPassword[] = "s3cret Pass!";

// A remembered-account entry as the facade hands it to the login page.
inline os::Ref<os::Dictionary> entry(const std::string& nick, int type, const std::string& userName,
                                     const std::string& userId, std::optional<std::string> token = std::nullopt) {
  os::Ref<os::Dictionary> e = os::Dictionary::make();
  e->setText("userType", std::to_string(type));
  e->setText("nickName", nick);
  e->setText("userName", userName);
  e->setText("userId", userId);
  if (token) e->setText("token", *token);
  return e;
}

inline os::Ref<os::Array> entries(std::initializer_list<os::Ref<os::Dictionary>> list) {
  os::Ref<os::Array> out = os::Array::make();
  for (const auto& e : list) out->add(e);
  return out;
}

// The kit's pages, counting the post-login prompts (each follows a "m/api/remind" request).
class CountingPages : public KYPlatformPages {
 public:
  void KyShowUserPrompt(bool flag) override {
    ++prompts;
    KYPlatformPages::KyShowUserPrompt(flag);
  }
  int prompts = 0;
};

class LoginScreenTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    server = std::make_unique<vorta::test::AccountServer>(nlohmann::json{
        {"app_id", kAppId},
        {"key", kAppKey},
        {"remind", true},
        {"users",
         {{{"user_id", kUserId}, {"token", kToken}},
          {{"user_id", 31415}, {"token", kFullToken}, {"account", kAccount}, {"password", kPassword}, {"nick", "晨星"},
           {"source", 0}},
          {{"user_id", 10086}, {"token", "tok-temp-10086"}, {"account", "ky10086"}, {"source", -1},
           {"recovery_code", "12345678"}}}}});
    accountServer.emplace("platform.accountServer", server->url());
    deviceId.emplace("device.sharedDeviceId", "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C");
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(kAppId);
    facade.setAppKey(kAppKey);
    facade.setChannelId("3");
    facade.setAppName(std::string("星际远征"));
    subscriptions.add(os::NotificationCenter::defaultCenter().observe(
        kKyCPLoginNotification, nullptr, [this](const os::Notification& n) { logins.push_back(n); }));
  }

  void TearDown() override {
    // Every prompt a login asked for has arrived (none reaches a later test; a test that resets
    // the fake's log waits for its prompts first).
    EXPECT_TRUE(runUntil([&] { return pages.prompts >= reminds(); })) << pages.prompts << " prompts, " << reminds()
                                                                        << " reminds";
    for (os::ui::AlertView* alert : os::ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(-1, false);
    screentest::ScreenTest::TearDown();
    os::RunLoop::main().runUntilIdle();
    std::string text = logs.text();
    std::vector<std::string> secrets = {kAppKey, kToken, kFullToken, kPassword, "tok-temp-10086", "12345678"};
    for (const auto& request : server->log())
      for (const auto& param : request["params"])
        if (param["key"] == "sign" || param["key"] == "recovery_code" || param["key"] == "password")
          secrets.push_back(param["value"]);
    for (const auto& login : logins)
      if (login.userInfo.contains("token")) secrets.push_back(login.userInfo["token"]);
    for (const std::string& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << "a log line holds a secret";
    server.reset();
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setSessionId(std::nullopt);
    ReZuzIravurev::setUserId(std::nullopt);
    ReZuzIravurev::setKyLoginCloseButton(false);
    ReZuzIravurev::setKyToastHide(false);
  }

  // Runs the main loop until `done` holds (network replies arrive on it; 20 s at most).
  static bool runUntil(const std::function<bool()>& done) { return os::RunLoop::main().runUntil(done, 20); }
  void setOffline(bool offline) {
    reachability.reset();
    if (offline) reachability.emplace("net.reachability", "none");
    os::net::Reachability::shared().refresh();
  }
  // The login page of the current container (null when none is shown).
  static KYLoginViewController* loginPage() {
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    if (!container) return nullptr;
    return dynamic_cast<KYLoginViewController*>(container->rootViewController());
  }
  // The page on top of the current container's stack.
  static os::ui::ViewController* topPage() {
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    return container ? container->contentController()->topViewController() : nullptr;
  }
  // The texts of the toasts shown now.
  static std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (os::ui::ProgressOverlay* overlay : os::ui::Driver::shownOverlays())
      if (!overlay->labelText().empty()) out.push_back(overlay->labelText());
    return out;
  }
  // Whether the loading overlay (an overlay without text) shows on the window.
  bool loadingShown() const {
    for (os::ui::ProgressOverlay* o : os::ui::ProgressOverlay::overlaysOf(window.get()))
      if (o->isShowing() && o->labelText().empty()) return true;
    return false;
  }
  static bool toastShown(const std::string& text) {
    for (const std::string& t : toasts())
      if (t == text) return true;
    return false;
  }
  int reminds() const {
    int n = 0;
    for (const auto& request : server->log()) n += request["path"] == "/m/api/remind";
    return n;
  }
  // Waits for the prompt that follows a completed login.
  bool waitForPrompt() {
    return runUntil([&] { return pages.prompts > 0 && pages.prompts == reminds(); });
  }
  // The paths the fake was asked for, in order.
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& request : server->log()) out.push_back(request["path"]);
    return out;
  }
  static os::ui::AlertView* newestAlert() {
    auto alerts = os::ui::AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
  }
  // The field typed into through the driver: tapped to edit, then the text.
  static void typeInto(os::ui::View* field, const std::string& text) {
    ASSERT_TRUE(os::ui::Driver::tap(field));
    os::ui::Driver::typeText(text);
  }

  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  CountingPages pages;
  std::unique_ptr<vorta::test::AccountServer> server;
  std::optional<vorta::test::ScopedSetting> accountServer, deviceId, reachability;
  os::Subscriptions subscriptions;
  std::vector<os::Notification> logins;
};

}  // namespace logintest
