#pragma once
// The fixture of the registration and reset tests: the screen-frame fixture (a game controller in
// a key window, the manual clock) with the kit's real screens installed, the loopback account
// server knowing a phone account and an e-mail account, a facade configured with the test's
// application id and key, the SDK's notifications collected, and the log captured. A container
// opens over the game with the account login page at its root (the page the flows start from and
// the reset returns to). At the end no log line may hold the key, a password typed, a
// code, a token or a sign.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "os/ui/Driver.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/TextField.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/AccountServer.h"

namespace registertest {

inline constexpr const char kAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
inline constexpr int kAppId = 1046;
inline constexpr const char kPhoneAccount[] = "13800138000";
inline constexpr const char kMailAccount[] = "player@vorta.example";
inline constexpr const char kOldPassword[] = "old-Pass-77";
// A reply code outside 0, 1 and 10001-10010: the client's error road.
inline constexpr int kErrorRoadCode = 40001;

class FlowTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    server = std::make_unique<vorta::test::AccountServer>(nlohmann::json{
        {"app_id", kAppId},
        {"key", kAppKey},
        {"users",
         {{{"user_id", 31415}, {"token", "tok-phone-31415"}, {"account", kPhoneAccount}, {"password", kOldPassword},
           {"nick", "晨星"}, {"source", 0}},
          {{"user_id", 27182}, {"token", "tok-mail-27182"}, {"account", kMailAccount}, {"password", kOldPassword},
           {"nick", "远山"}, {"source", 0}}}}});
    accountServer.emplace("platform.accountServer", server->url());
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(kAppId);
    facade.setAppKey(kAppKey);
    facade.setChannelId("3");
    ReZuzIravurev::setCurrentLoginState(0);
    subscription = os::NotificationCenter::defaultCenter().observe(
        "", nullptr, [this](const os::Notification& n) {
          if (n.name.rfind("kKyCP", 0) == 0) posted.push_back(n);
        });
  }
  void TearDown() override {
    screentest::ScreenTest::TearDown();
    os::RunLoop::main().runUntilIdle();
    std::string text = logs.text();
    std::vector<std::string> secrets = {kAppKey, kOldPassword, "tok-phone-31415", "tok-mail-27182"};
    for (const std::string& value : typed) secrets.push_back(value);
    for (const auto& request : server->log())
      for (const auto& param : request["params"])
        for (const char* key : {"sign", "password", "new_password", "captcha", "verification_code", "account"})
          if (param["key"] == key && param["value"].is_string() && !param["value"].get<std::string>().empty())
            secrets.push_back(param["value"]);
    for (const auto& entry : server->outbox())
      if (entry.is_object() && entry["code"].is_string()) secrets.push_back(entry["code"]);
    for (const std::string& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << "a log line holds a secret: " << secret;
    subscription.reset();
    server.reset();
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setSessionId(std::nullopt);
  }

  // A container over the game with the account login page at its root.
  void openAccountPage() {
    root = os::make<KYLoginExtViewController>();
    container = showContainer(root);
    os::ui::Driver::advance(0.5);
  }
  // The account login page, then `first` pushed on it.
  void open(const os::Ref<os::ui::ViewController>& first) {
    openAccountPage();
    navigation()->pushViewController(first, false);
    os::ui::Driver::advance(0);
  }
  // The account login page, then the page its link or button of that title leads to.
  void openFrom(const std::string& title) {
    openAccountPage();
    tapText(title);
    os::ui::Driver::advance(1);
  }
  os::ui::NavigationController* navigation() const { return container->contentController(); }
  os::ui::ViewController* topPage() const { return navigation()->viewControllers().back().get(); }
  template <class Page>
  Page* top() const {
    return dynamic_cast<Page*>(topPage());
  }

  // Taps the field, types `text` as a player would (the field's checks see every character) and
  // remembers it as a secret of the log.
  void typeInto(os::ui::TextField* field, const std::string& text, bool secret = false) {
    ASSERT_TRUE(os::ui::Driver::tap(field)) << "the field was not hit (a toast or an overlay over it?)";
    os::ui::Driver::typeText(text);
    if (secret && !text.empty()) typed.push_back(text);
  }
  // Taps the shown view with that text (a button's title).
  void tapText(const std::string& text) {
    os::ui::View* view = os::ui::Driver::findByText(text);
    ASSERT_NE(view, nullptr) << text;
    ASSERT_TRUE(os::ui::Driver::tap(view)) << text;
  }

  // The texts of the toasts shown now (the old ones gone first by `settle`).
  static std::vector<std::string> toasts() {
    os::ui::Driver::advance(0);
    std::vector<std::string> texts;
    for (os::ui::ProgressOverlay* overlay : os::ui::Driver::shownOverlays())
      if (!overlay->labelText().empty()) texts.push_back(overlay->labelText());
    return texts;
  }
  // Lets every toast and animation run out.
  static void settle() { os::ui::Driver::advance(5); }
  // Whether a loading overlay without text is up anywhere.
  static bool busy() {
    for (os::ui::ProgressOverlay* overlay : os::ui::Driver::shownOverlays())
      if (overlay->labelText().empty()) return true;
    return false;
  }

  static bool runUntil(const std::function<bool()>& done) {
    return os::RunLoop::main().runUntil(
        [&] {
          os::ui::Driver::advance(0);
          return done();
        },
        20);
  }
  // The paths the server heard, in order, without the leading "/".
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& request : server->log()) out.push_back(request["path"].get<std::string>().substr(1));
    return out;
  }
  // Waits until the server heard `count` requests in all and the loop is idle again.
  std::vector<std::string> waitForPaths(std::size_t count) {
    std::vector<std::string> heard;
    runUntil([&] {
      heard = paths();
      return heard.size() >= count && !busy();
    });
    os::RunLoop::main().runUntilIdle();
    os::ui::Driver::advance(0.5);
    return paths();
  }
  // The decoded query parameters of the last request to `path`.
  nlohmann::json lastParams(const std::string& path) const {
    nlohmann::json found;
    for (const auto& request : server->log())
      if (request["path"] == "/" + path) found = vorta::test::PythonFake::paramsFrom(request, "query");
    return found;
  }
  std::string codeSentTo(const std::string& address) const {
    nlohmann::json box = server->outbox();
    return box.contains(address) ? box[address]["code"].get<std::string>() : "";
  }
  void setOffline(bool offline) {
    reachability.reset();
    if (offline) reachability.emplace("net.reachability", "none");
    os::net::Reachability::shared().refresh();
  }
  std::vector<std::string> postedNames() const {
    std::vector<std::string> names;
    for (const auto& n : posted) names.push_back(n.name);
    return names;
  }

  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  KYPlatformPages pages;
  std::unique_ptr<vorta::test::AccountServer> server;
  std::optional<vorta::test::ScopedSetting> accountServer, reachability;
  os::Ref<KYLoginExtViewController> root;
  os::Ref<KYSDKRootViewController> container;
  os::Subscription subscription;
  std::vector<os::Notification> posted;
  std::vector<std::string> typed;
};

}  // namespace registertest
