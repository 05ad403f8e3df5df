#pragma once
// The forum against the loopback forum server: a fresh app home, the manual clock (its wall clock
// fixes the signatures' time), the screens recorded, the log captured, a facade configured with
// the test's application id, key and channel, the player logged into the platform, and the forum's
// addresses pointing at the fake. At the end, no log line may hold the key, the token, a sign,
// a cookie or a form hash the test saw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/Models/KYBBSModels.h"
#include "os/dispatch/DetachedThread.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/support/ScopedSetting.h"
#include "tests/REZuzIravurev/KitStateFixture.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/ForumServer.h"

namespace forumtest {

// The account tests' application, key and player.
using vorta::test::kTestAppId;
using vorta::test::kTestAppKey;
using vorta::test::kTestToken;
using vorta::test::kTestUserId;
// The player who signs in after the first one.
inline constexpr const char kNextUserId[] = "31416";
inline constexpr const char kNextToken[] = "tok-next-31416";

class ForumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<vorta::test::ForumServer>(nlohmann::json{
        {"app_id", kTestAppId},
        {"key", kTestAppKey},
        {"users",
         {{{"user_id", kTestUserId}, {"token", kTestToken}, {"username", "沃塔玩家"}},
          {{"user_id", kNextUserId}, {"token", kNextToken}, {"username", "下一位玩家"}}}}});
    entry_ = std::make_unique<vorta::test::ScopedSetting>("platform.forumEntry", server_->entry());
    root_ = std::make_unique<vorta::test::ScopedSetting>("platform.forumRoot", server_->root());
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(kTestAppId);
    facade.setAppKey(kTestAppKey);
    facade.setChannelId("3");
    ReZuzIravurev::setUserId(std::string(kTestUserId));
    ReZuzIravurev::setSessionId(std::string(kTestToken));
    closing_ = os::NotificationCenter::defaultCenter().observe(
        KYCloseSettingViewNotice, nullptr, [this](const os::Notification&) { events_.push_back("close"); });
  }

  void TearDown() override {
    os::waitForDetachedThreads(20);
    os::RunLoop::main().runUntilIdle();
    requests();  // every sign, cookie and form hash the fake saw joins the secrets
    server_.reset();
    std::string logs = logs_.text();
    for (const std::string& secret : secrets_) {
      if (!secret.empty()) {
        EXPECT_EQ(logs.find(secret), std::string::npos) << "a log line holds a secret value";
      }
    }
  }

  // Lets every started request end and runs the replies' hand-off on the main loop.
  static void settle() {
    ASSERT_TRUE(os::waitForDetachedThreads(20));
    os::RunLoop::main().runUntilIdle();
  }

  // The recorded requests (of one module when given).
  nlohmann::json requests(const std::string& module = "") {
    nlohmann::json all = server_->log(), out = nlohmann::json::array();
    for (const auto& request : all) {
      for (const auto& param : request["params"])
        if (param["key"] == "sign" || param["key"] == "formhash") secrets_.push_back(param["value"]);
      if (request.contains("headers") && request["headers"].contains("Cookie"))
        secrets_.push_back(request["headers"]["Cookie"]);
      if (module.empty() || request["module"] == module) out.push_back(request);
    }
    return out;
  }

  // The decoded parameters of one request from one source ("query", "multipart", "form").
  static nlohmann::json paramsFrom(const nlohmann::json& request, const std::string& source) {
    return vorta::test::PythonFake::paramsFrom(request, source);
  }

  // Logs into the forum through the store (synchronously) and expects a session.
  void openForumSession() {
    ASSERT_TRUE(KYCookieStore::sharedCookieStore().requestForCookie());
    ASSERT_TRUE(KYCookieStore::sharedCookieStore().getCookie());
  }

  // The game logs the player out and the next player signs in to the platform.
  static void nextPlayerSignsIn() {
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
    ReZuzIravurev::defaultPlatform().KyLogout(0);
    ReZuzIravurev::setUserId(std::string(kNextUserId));
    ReZuzIravurev::setSessionId(std::string(kNextToken));
  }
  // Runs the main loop until the fake saw `count` requests of `module` (held ones too).
  bool seen(const std::string& module, std::size_t count) {
    return os::RunLoop::main().runUntil([&] { return requests(module).size() >= count; }, 20);
  }

  vorta::test::KitState kitState_;
  vorta::test::ScopedAppHome home_;
  vorta::test::ScopedManualClock clock_;
  vorta::test::ScopedLogCapture logs_;
  vorta::test::ScreensRecorder screens_;
  std::unique_ptr<vorta::test::ForumServer> server_;
  std::unique_ptr<vorta::test::ScopedSetting> entry_, root_;
  os::Subscription closing_;
  std::vector<std::string> events_;  // "close" for each closing notice, the delegates' calls
  std::vector<std::string> secrets_ = {kTestAppKey, kTestToken, kNextToken};
};

// A delegate of every kind that writes down what it hears.
struct Result {
  bool success = false;
  bool hasResult = false;
  std::optional<std::string> error;
};

class RecordingDelegate : public os::Object,
                          public KYBBSBaseDataManagerDelegate,
                          public KYDiscuzBasicDataManagerDelegate,
                          public KYBBSBaseDatasourceDelegate,
                          public KYBBSLoadingViewDelegate {
 public:
  explicit RecordingDelegate(std::vector<std::string>* events = nullptr) : events_(events) {}
  void loadingSuccess(KYBBSBaseDataManager&, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override {
    note(success, result != nullptr, error);
  }
  void loadingSuccess(KYDiscuzBasicDataManager&, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override {
    note(success, result != nullptr, error);
    lastReply = result;
  }
  void loadingSuccess(KYBBSBaseDatasource&, bool success, const os::Ref<KYBBSPostSetting>& result,
                      const std::optional<std::string>& error) override {
    note(success, result != nullptr, error);
  }
  void showLoadingView() override { ++loadingViews; }

  std::vector<Result> results;
  os::Ref<os::Dictionary> lastReply;
  int loadingViews = 0;
  bool throws = false;

 private:
  void note(bool success, bool hasResult, const std::optional<std::string>& error) {
    results.push_back({success, hasResult, error});
    if (events_) events_->push_back("delegate");
    if (throws) throw std::runtime_error("delegate trouble");
  }
  std::vector<std::string>* events_;
};

}  // namespace forumtest
