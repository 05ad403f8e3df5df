#pragma once
// The fixture of the page tests: the screen-frame fixture with the browser engine installed and
// the loopback account server (its address set, with the cashier prefix at its "/cashier/"), a
// facade configured and logged in, the log captured (no line may hold the key, the token or a
// sign), and a way to wait on the main loop while pages load.
#include <functional>
#include <memory>

#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/AccountServer.h"

namespace pagetest {

inline constexpr const char kAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
inline constexpr int kAppId = 1046;
inline constexpr const char kToken[] = "tok-5f2a9c81e7";
inline constexpr const char kUserId[] = "27183";

class PageTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "the page tests need a display";
    server = std::make_unique<vorta::test::AccountServer>(
        nlohmann::json{{"app_id", kAppId}, {"key", kAppKey}, {"users", {{{"user_id", kUserId}, {"token", kToken}}}}});
    accountServer.emplace("platform.accountServer", server->url());
    cashier.emplace("platform.cashierPrefix", server->url("cashier/"));
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(kAppId);
    facade.setAppKey(kAppKey);
    facade.setChannelId("3");
    ReZuzIravurev::setUserId(std::string(kUserId));
    ReZuzIravurev::setSessionId(std::string(kToken));
    ReZuzIravurev::setCurrentLoginState(2);
  }
  void TearDown() override {
    screentest::ScreenTest::TearDown();
    os::RunLoop::main().runUntilIdle();
    std::string text = logs.text();
    std::vector<std::string> secrets = {kAppKey, kToken};
    for (const auto& request : server->log())
      for (const auto& param : request["params"])
        if (param["key"] == "sign") secrets.push_back(param["value"]);
    for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << "a log line holds a secret";
    server.reset();
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setSessionId(std::nullopt);
  }
  // Runs the main loop until `done` holds (20 s at most).
  static bool runUntil(const std::function<bool()>& done) { return os::RunLoop::main().runUntil(done, 20); }
  // No network from now on (or back).
  void setOffline(bool offline) {
    reachability.reset();
    if (offline) reachability.emplace("net.reachability", "none");
    os::net::Reachability::shared().refresh();
  }

  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  KYPlatformPages pages;
  std::unique_ptr<vorta::test::AccountServer> server;
  std::optional<vorta::test::ScopedSetting> accountServer, cashier, reachability;
};

}  // namespace pagetest
