#pragma once
// The user centre as a player meets it: the screen-frame fixture (a key window whose root
// controller stands for the game's, the phone's or the tablet's screen), the account and forum
// fakes on loopback with one full account both know, the kit's addresses pointing at them, a
// facade configured with the test's application, the screens' seam recorded and the log captured.
// At the end no container is left, and no log line holds the key, the tokens, a sign, a cookie or
// a form hash the fakes saw.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYBBSBaseDataManager.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "REZuzIravurev/Utility/KYSDKGlobal.h"
#include "os/dispatch/DetachedThread.h"
#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/AccountServer.h"
#include "tests/support/fakes/ForumServer.h"

namespace uctest {

inline constexpr const char kUserId[] = "31415";
inline constexpr const char kToken[] = "tok-full-31415";
inline constexpr const char kGuestId[] = "900777";
inline constexpr const char kGuestToken[] = "tmp-4d2c91ab";

// No network while it lives.
class Offline {
 public:
  Offline() : setting_(std::in_place, "net.reachability", "none") { os::net::Reachability::shared().refresh(); }
  ~Offline() {
    setting_.reset();
    os::net::Reachability::shared().refresh();
  }

 private:
  std::optional<vorta::test::ScopedSetting> setting_;
};

class UserCentreTest : public screentest::ScreenTest {
 protected:
  // Call before SetUp's end to change what the account fake knows (its state is read at start).
  virtual nlohmann::json accountUsers() {
    return {{{"user_id", kUserId}, {"token", kToken}, {"account", "player@vorta.example"}, {"password", "pw-31415"},
             {"nick", "晨星"}, {"source", 0}, {"avatar", "img/avatar.png"},
             {"games", {"img/game1.png", "img/game2.jpg", nullptr, "", "img/game3"}},
             {"orders", {{{"appOrder", "KY2024001"}, {"createTime", 1700000000000LL}, {"callbackTime", nullptr},
                          {"amount", 1999}, {"payStatus", 1}}}}},
            {{"user_id", kGuestId}, {"token", kGuestToken}, {"account", "ky900777"}, {"source", -1},
             {"avatar", "img/avatar.png"}}};
  }
  virtual nlohmann::json forumState() { return {{"threads", 45}, {"tpp", 20}, {"customer_fid", 38}}; }

  void SetUp() override {
    screentest::ScreenTest::SetUp();
    account_ = std::make_unique<vorta::test::AccountServer>(nlohmann::json{
        {"app_id", vorta::test::kTestAppId},
        {"key", vorta::test::kTestAppKey},
        {"users", accountUsers()},
        {"images", {{"/img/avatar.png", {200, 40, 40}}, {"/img/game1.png", {30, 160, 40}},
                    {"/img/game2.png", {40, 60, 200}}, {"/img/game3", {220, 200, 30}}}}});
    // The second game's icon is a JPEG.
    std::vector<std::uint8_t> blue(64 * 64 * 4);
    for (std::size_t i = 0; i < blue.size(); i += 4) {
      blue[i] = 40;
      blue[i + 1] = 60;
      blue[i + 2] = 200;
      blue[i + 3] = 255;
    }
    account_->serveFile("/img/game2.jpg", os::ui::Image::fromPixels(64, 64, std::move(blue))->jpegData(0.95), "image/jpeg");
    nlohmann::json forum = forumState();
    forum["app_id"] = vorta::test::kTestAppId;
    forum["key"] = vorta::test::kTestAppKey;
    forum["users"] = {{{"user_id", kUserId}, {"token", kToken}, {"username", "晨星"}},
                      {{"user_id", kGuestId}, {"token", kGuestToken}, {"username", "ky900777"}}};
    forum_ = std::make_unique<vorta::test::ForumServer>(forum);
    accountServer_.emplace("platform.accountServer", account_->url());
    forumEntry_.emplace("platform.forumEntry", forum_->entry());
    forumRoot_.emplace("platform.forumRoot", forum_->root());
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(vorta::test::kTestAppId);
    facade.setAppKey(vorta::test::kTestAppKey);
    facade.setChannelId("3");
    closing_ = os::NotificationCenter::defaultCenter().observe(KYCloseSettingViewNotice, nullptr,
                                                               [this](const os::Notification&) { ++closings_; });
  }

  void TearDown() override {
    screentest::ScreenTest::TearDown();
    os::waitForDetachedThreads(20);
    os::RunLoop::main().runUntilIdle();
    collectSecrets();
    ReZuzIravurev::setSessionId(std::nullopt);
    ReZuzIravurev::setUserId(std::nullopt);
    ReZuzIravurev::setCurrentLoginState(0);
    KYCookieStore::sharedCookieStore().cleanCookies();
    KYBBSBaseDataManager::setNeedRefresh(false);
    KYSDKGlobal::sharedInstance().setIsTokenInvalid(false);
    KYUserCenterViewController::pages() = KYUserCenterViewController::Pages();
    account_.reset();
    forum_.reset();
    const std::string logs = logs_.text();
    for (const std::string& secret : secrets_) {
      if (!secret.empty()) {
        EXPECT_EQ(logs.find(secret), std::string::npos) << "a log line holds a secret value";
      }
    }
  }

  // A new forum fake with this state (the kit's forum addresses follow it).
  void restartForum(nlohmann::json state) {
    forumRequests();
    forum_.reset();
    state["app_id"] = vorta::test::kTestAppId;
    state["key"] = vorta::test::kTestAppKey;
    state["users"] = {{{"user_id", kUserId}, {"token", kToken}, {"username", "晨星"}},
                      {{"user_id", kGuestId}, {"token", kGuestToken}, {"username", "ky900777"}}};
    forum_ = std::make_unique<vorta::test::ForumServer>(state);
    forumEntry_.emplace("platform.forumEntry", forum_->entry());
    forumRoot_.emplace("platform.forumRoot", forum_->root());
  }

  // A session as a login leaves it: the full account (type 0) or the guest (type -1, state 1).
  static void logIn(int type = 0) {
    const bool guest = type == -1;
    ReZuzIravurev::setUserId(std::string(guest ? kGuestId : kUserId));
    ReZuzIravurev::setSessionId(std::string(guest ? kGuestToken : kToken));
    ReZuzIravurev::setUserName(std::string(guest ? "ky900777" : "player@vorta.example"));
    ReZuzIravurev::setCurrentLoginState(guest ? ReZuzIravurev::kTemporaryAccount : ReZuzIravurev::kFullAccount);
    ReZuzIravurev::setCurrentLoginType(type);
  }

  // Opens the user centre through a facade entry and returns its page once it is shown.
  KYUserCenterViewController* enter(int (ReZuzIravurev::*entry)()) {
    EXPECT_EQ((ReZuzIravurev::defaultPlatform().*entry)(), 0);
    os::ui::Driver::advance(0);
    KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
    return container ? dynamic_cast<KYUserCenterViewController*>(container->rootViewController()) : nullptr;
  }

  // Lets the forum's workers end and the replies of both fakes arrive until `done` holds.
  static bool settleUntil(const std::function<bool()>& done) {
    return os::RunLoop::main().runUntil(
        [&] {
          os::waitForDetachedThreads(0.05);
          return done();
        },
        20);
  }
  static void settle() {
    os::waitForDetachedThreads(20);
    os::RunLoop::main().runUntilIdle();
  }

  // The forum requests of one module (all without one).
  nlohmann::json forumRequests(const std::string& module = "") {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& request : forum_->log()) {
      note(request);
      if (module.empty() || request["module"] == module) out.push_back(request);
    }
    return out;
  }
  // The account requests of one path (all without one).
  nlohmann::json accountRequests(const std::string& path = "") {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& request : account_->log()) {
      note(request);
      if (path.empty() || request["path"] == path) out.push_back(request);
    }
    return out;
  }

  vorta::test::ScopedAppHome home_;
  vorta::test::ScopedLogCapture logs_;
  vorta::test::ScreensRecorder screens_;
  std::unique_ptr<vorta::test::AccountServer> account_;
  std::unique_ptr<vorta::test::ForumServer> forum_;
  std::optional<vorta::test::ScopedSetting> accountServer_, forumEntry_, forumRoot_;
  os::Subscription closing_;
  int closings_ = 0;

 private:
  void note(const nlohmann::json& request) {
    if (request.contains("params"))
      for (const auto& param : request["params"])
        if (param["key"] == "sign" || param["key"] == "formhash") secrets_.push_back(param["value"]);
    if (request.contains("headers") && request["headers"].contains("Cookie")) secrets_.push_back(request["headers"]["Cookie"]);
  }
  void collectSecrets() {
    if (forum_) forumRequests();
    if (account_) accountRequests();
  }
  std::vector<std::string> secrets_ = {vorta::test::kTestAppKey, kToken, kGuestToken};
};

}  // namespace uctest
