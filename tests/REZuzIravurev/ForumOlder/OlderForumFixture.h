#pragma once
// The older forum's pages against the loopback forum server: the screen-frame fixture (manual
// clock, key window over the game), a fresh app home, the player signed in to the platform and
// to the forum, the forum's addresses on the fake, and in the key window a stand-in of the older
// settings window's main view (its tag, 320 x 480) holding the window's message view. At the
// end no log line may hold the key, the token, a sign, a cookie or a form hash the fake saw.
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "os/dispatch/DetachedThread.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/ForumServer.h"

namespace olderforum {

using vorta::test::kTestAppId;
using vorta::test::kTestAppKey;
using vorta::test::kTestToken;
using vorta::test::kTestUserId;

class OlderForumTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    server = std::make_unique<vorta::test::ForumServer>(nlohmann::json{
        {"app_id", kTestAppId},
        {"key", kTestAppKey},
        {"users", {{{"user_id", kTestUserId}, {"token", kTestToken}, {"username", "沃塔玩家"}}}}});
    entry.emplace("platform.forumEntry", server->entry());
    root.emplace("platform.forumRoot", server->root());
    ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
    facade.setAppId(kTestAppId);
    facade.setAppKey(kTestAppKey);
    facade.setChannelId("3");
    ReZuzIravurev::setUserId(std::string(kTestUserId));
    ReZuzIravurev::setSessionId(std::string(kTestToken));
    ReZuzIravurev::setCurrentLoginState(2);
    ASSERT_TRUE(KYCookieStore::sharedCookieStore().requestForCookie());
    mainView = os::ui::View::make(os::ui::Rect(0, 0, 320, 480));
    mainView->setTag(KYDiscuzBasicViewController::kSettingWindowTag);
    messageView = os::make<KYMessageView>(os::ui::Rect(79, 180, 162, 87));
    messageView->setTag(KYDiscuzBasicViewController::kMessageViewTag);
    mainView->addSubview(messageView);
    window->addSubview(mainView);
  }

  void TearDown() override {
    os::waitForDetachedThreads(20);
    os::RunLoop::main().runUntilIdle();
    mainView->removeFromSuperview();
    screentest::ScreenTest::TearDown();
    os::RunLoop::main().runUntilIdle();
    std::vector<std::string> secrets = {kTestAppKey, kTestToken};
    for (const auto& request : server->log()) {
      for (const auto& param : request["params"])
        if (param["key"] == "sign" || param["key"] == "formhash") secrets.push_back(param["value"]);
      if (request.contains("headers") && request["headers"].contains("Cookie"))
        secrets.push_back(request["headers"]["Cookie"]);
    }
    const std::string text = logs.text();
    if (HasFailure()) std::cerr << "---- log ----\n" << text << "\n";
    for (const std::string& secret : secrets) {
      if (!secret.empty()) {
        EXPECT_EQ(text.find(secret), std::string::npos) << "a log line holds a secret";
      }
    }
    server.reset();
    ReZuzIravurev::setCurrentLoginState(0);
    ReZuzIravurev::setSessionId(std::nullopt);
  }

  // Runs the main loop until `done` holds (20 s at most).
  static bool runUntil(const std::function<bool()>& done) { return os::RunLoop::main().runUntil(done, 20); }
  // Every running request ends; its reply then waits on the main loop.
  static void finishRequests() { ASSERT_TRUE(os::waitForDetachedThreads(20)); }
  static void deliver() { os::RunLoop::main().runUntilIdle(); }
  // The fake's requests of one module.
  nlohmann::json requests(const std::string& module) const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& request : server->log())
      if (request["module"] == module) out.push_back(request);
    return out;
  }
  static nlohmann::json paramsFrom(const nlohmann::json& request, const std::string& source) {
    return vorta::test::PythonFake::paramsFrom(request, source);
  }
  // A 120 x 90 picture of one colour.
  static os::Ref<os::ui::Image> picture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 120 * 90; ++i) rgba.insert(rgba.end(), {red, green, blue, 255});
    return os::ui::Image::fromPixels(120, 90, std::move(rgba));
  }

  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  vorta::test::ScreensRecorder screens;
  std::unique_ptr<vorta::test::ForumServer> server;
  std::optional<vorta::test::ScopedSetting> entry, root;
  os::Ref<os::ui::View> mainView;
  os::Ref<KYMessageView> messageView;
};

}  // namespace olderforum
