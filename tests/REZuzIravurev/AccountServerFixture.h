#pragma once
// The platform SDK against the loopback account server: a fresh app home, the manual clock (its
// wall clock fixes the signatures' time), the screens recorded, the log captured, and a facade
// configured with the test's application id, key and channel. At the end, no log line may hold the
// key, a session token or a signature the test used, and the facade's session is as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "os/foundation/RunLoop.h"
#include "tests/REZuzIravurev/KitStateFixture.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/AccountServer.h"

namespace vorta::test {

inline constexpr const char kTestAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
inline constexpr int kTestAppId = 1046;
inline constexpr const char kTestToken[] = "tok-5f2a9c81e7";
inline constexpr const char kTestUserId[] = "27183";

class AccountServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<AccountServer>(nlohmann::json{
        {"app_id", kTestAppId}, {"key", kTestAppKey}, {"users", {{{"user_id", kTestUserId}, {"token", kTestToken}}}}});
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(kTestAppId);
    facade.setAppKey(kTestAppKey);
    facade.setChannelId("3");
  }

  void TearDown() override {
    server_.reset();
    std::string logs = logs_.text();
    for (const std::string& secret : secrets())
      EXPECT_EQ(logs.find(secret), std::string::npos) << "a log line holds a secret value";
  }

  // The values no log line may hold: the key, the token and every sign the fake saw.
  std::vector<std::string> secrets() {
    std::vector<std::string> values = {kTestAppKey, kTestToken};
    for (const std::string& sign : signs_) values.push_back(sign);
    return values;
  }

  static void logIn() {
    ReZuzIravurev::setUserId(std::string(kTestUserId));
    ReZuzIravurev::setSessionId(std::string(kTestToken));
  }

  // The recorded requests; every sign in them joins the values checked at the end.
  nlohmann::json requests() {
    nlohmann::json log = server_->log();
    for (const auto& request : log)
      for (const auto& param : request["params"])
        if (param["key"] == "sign") signs_.push_back(param["value"]);
    return log;
  }

  // The decoded parameters of one recorded request from one source ("query", "multipart", "form").
  static nlohmann::json paramsFrom(const nlohmann::json& request, const std::string& source) {
    return PythonFake::paramsFrom(request, source);
  }

  // Runs the main loop until `done` holds (network replies arrive on it).
  static bool runUntil(const std::function<bool()>& done) { return os::RunLoop::main().runUntil(done, 20); }

  KitState kitState_;
  ScopedAppHome home_;
  ScopedManualClock clock_;
  ScopedLogCapture logs_;
  ScreensRecorder screens_;
  std::unique_ptr<AccountServer> server_;
  std::vector<std::string> signs_;
};

}  // namespace vorta::test
