#pragma once
// The universal kit against the loopback kit server (which knows the account fake's user), the
// log server and the account server: the settings point at them, the kit's application id and key
// are configured, the facade is set up as the account-server tests set it up, and every public kit
// notification is recorded. At the end no log line may hold the kit key, its AES key, a platform
// or kit token, or a decrypted body. The kit keeps the kit and log servers' addresses it read at
// first use for the rest of the process, so one kit server and one log server serve every test
// of a process, started over at each test's start.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KyUniversalPlatformKit/KYUCallBackObject.h"
#include "KyUniversalPlatformKit/KYUInitialConfigure.h"
#include "KyUniversalPlatformKit/KYUPlatformKit.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/fakes/KitServer.h"
#include "tests/support/fakes/LogServer.h"

namespace vorta::test {

inline constexpr const char kKitKey[] = "9f86d081884c7d659a2feaa0c55ad015";
inline constexpr const char kKitAppId[] = "4321";
// A second platform user the kit server knows: another player of the same device.
inline constexpr const char kOtherUserId[] = "31415";
inline constexpr const char kOtherToken[] = "tok-full-31415";

class KitServerTest : public AccountServerTest {
 protected:
  struct Heard {
    std::string name;
    KYUCallBackObject callback;
  };

  void SetUp() override {
    AccountServerTest::SetUp();
    static KitServer kit(nlohmann::json{{"app_id", kKitAppId},
                                        {"key", kKitKey},
                                        {"strict", true},
                                        {"users",
                                         {{{"user_id", kTestUserId}, {"token", kTestToken}},
                                          {{"user_id", kOtherUserId}, {"token", kOtherToken}}}}});
    static LogServer logServer;
    kit_ = &kit;
    logServer_ = &logServer;
    kit_->reset();
    logServer_->reset();
    settings_.push_back(std::make_unique<ScopedSetting>("kit.server", kit_->api()));
    settings_.push_back(std::make_unique<ScopedSetting>("platform.logServer", logServer_->url()));
    settings_.push_back(std::make_unique<ScopedSetting>("platform.accountServer", server_->url()));
    settings_.push_back(std::make_unique<ScopedSetting>("device.sharedDeviceId", "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C"));
    KYUInitialConfigure("1046", kTestAppKey, kKitAppId, kKitKey);
    // The kit listens from here on.
    KYUPlatformKit::sharedInstance();
    static constexpr const char* kPublic[] = {
        KYUPlatformInitializationSucceedNotification, KYUPlatformInitializationFailedNotification,
        KYUPlatformLoginSucceedNotification,          KYUPlatformLoginFailedNotification,
        KYUPlatformPaymentSucceedNotification,        KYUPlatformPaymentFailedNotification,
        KYUPlatformLogoutSucceedNotification,         KYUPlatformDidCloseWebViewNotification,
        KYUPlatformDidClosePageViewNotification};
    for (const char* name : kPublic)
      subscriptions_.add(os::NotificationCenter::defaultCenter().observe(name, nullptr, [this](const os::Notification& n) {
        heard_.push_back({n.name, KYUCallBackObject::fromJson(n.object)});
        if (n.object.is_object() && n.object["object"].is_object() && n.object["object"]["token"].is_string())
          kitTokens_.push_back(n.object["object"]["token"]);
      }));
  }

  void TearDown() override {
    std::string logs = logs_.text();
    std::vector<std::string> secrets = {kKitKey, std::string(kKitKey).substr(16), kOtherToken};
    secrets.insert(secrets.end(), kitTokens_.begin(), kitTokens_.end());
    for (const auto& request : kit_->log())
      if (request["body"].is_object()) secrets.push_back(request["body"].dump());
    for (const std::string& secret : secrets) EXPECT_EQ(logs.find(secret), std::string::npos) << "a log line holds " << secret;
    subscriptions_.clear();
    // A kit user still confirmed goes as the facade's logout sends it away, so the next test
    // starts with no kit session.
    if (KYUPlatformKit* shared = KYUPlatformKit::sharedInstance(); shared && shared->token()) {
      os::NotificationCenter::defaultCenter().post(kKyCPLeavePlatformNotification);
      os::RunLoop::main().runUntilIdle();
    }
    settings_.clear();
    AccountServerTest::TearDown();
  }

  static KYUPlatformKit& kit() { return *KYUPlatformKit::sharedInstance(); }

  // The facade with the account fake's session, as its login leaves it.
  static void logInFacade() {
    ReZuzIravurev::setUserId(std::string(kTestUserId));
    ReZuzIravurev::setSessionId(std::string(kTestToken));
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
  }

  static void postFacadeLogin(const nlohmann::ordered_json& userInfo) {
    os::NotificationCenter::defaultCenter().post(kKyCPLoginNotification, nullptr, userInfo);
  }

  // The facade's login of the fake's user (or of the other player), confirmed by the kit server.
  void confirmKitLogin(const char* userId = kTestUserId, const char* token = kTestToken) {
    heard_.clear();
    logInFacade();
    postFacadeLogin({{"token", token}, {"uid", userId}, {"userName", "player"}, {"nickName", "晨星"}});
    ASSERT_TRUE(runUntil([&] { return !heard_.empty(); }));
    ASSERT_EQ(heard_.back().name, KYUPlatformLoginSucceedNotification);
    heard_.clear();
  }

  // The requests the kit fake saw on one path ("/sdkapi/bill/preBilling").
  std::vector<nlohmann::json> kitRequests(const std::string& path) {
    std::vector<nlohmann::json> out;
    for (const auto& request : kit_->log())
      if (request["path"] == path) out.push_back(request);
    return out;
  }

  KitServer* kit_ = nullptr;
  LogServer* logServer_ = nullptr;
  std::vector<std::unique_ptr<ScopedSetting>> settings_;
  os::Subscriptions subscriptions_;
  std::vector<Heard> heard_;
  std::vector<std::string> kitTokens_;
};

}  // namespace vorta::test
