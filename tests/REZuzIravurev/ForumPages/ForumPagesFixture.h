#pragma once
// The forum pages against the loopback forum server on the browser engine: the screen-frame
// fixture (manual clock, key window, the phone unless a test asks for the tablet), a fresh app
// home, the player signed in to the platform and to the forum (so the page script is cached; the
// fake's script marks that it ran), the forum's addresses on the fake, the screens' seam
// recorded, and a container to push pages into. At the end no log line may hold the key, the
// token, a sign, a cookie or a form hash the fake saw.
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYBBSBaseDataManager.h"
#include "os/dispatch/DetachedThread.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/ForumServer.h"

namespace forumpages {

using vorta::test::kTestAppId;
using vorta::test::kTestAppKey;
using vorta::test::kTestToken;
using vorta::test::kTestUserId;

// A 40 x 30 picture file for the album, written into `folder`.
inline std::string albumPicture(vorta::test::TempDir& folder) {
  std::vector<std::uint8_t> rgba(40 * 30 * 4, 200);
  return folder.write("p.png", os::ui::Image::fromPixels(40, 30, rgba)->pngData());
}
// The one image picker shown, on the album with editing allowed; null when none or several show.
inline os::ui::ImagePickerController* shownAlbumPicker() {
  std::vector<os::ui::ImagePickerController*> pickers = os::ui::ImagePickerController::shownPickers();
  if (pickers.size() != 1) return nullptr;
  EXPECT_EQ(pickers[0]->sourceType(), os::ui::ImagePickerSourceType::PhotoLibrary);
  EXPECT_TRUE(pickers[0]->allowsEditing());
  return pickers[0];
}

class ForumPageTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "the forum page tests need a display";
    std::string script;
    os::readFile(vorta::test::sourceDir() + "/resources/ReZuzIravurev_Resources_3.bundle/KYThreadHtml/viewthread_page.js",
                 script);
    server = std::make_unique<vorta::test::ForumServer>(nlohmann::json{
        {"app_id", kTestAppId},
        {"key", kTestAppKey},
        {"script", script + "\nwindow.cachedScriptRan = 'yes';\n"},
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
    KYBBSBaseDataManager::setNeedRefresh(false);
    closing = os::NotificationCenter::defaultCenter().observe(KYCloseSettingViewNotice, nullptr,
                                                              [this](const os::Notification&) { ++closed; });
    ASSERT_TRUE(KYCookieStore::sharedCookieStore().requestForCookie());
    ASSERT_TRUE(KYCookieStore::sharedCookieStore().jsFilePath());
  }

  void TearDown() override {
    os::waitForDetachedThreads(20);
    os::RunLoop::main().runUntilIdle();
    container = nullptr;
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
  // Whether `view` holds a progress overlay that is not a text toast (one that takes its touches
  // while something loads).
  static bool loadingOn(const os::ui::View* view) {
    for (const os::ui::ProgressOverlay* overlay : os::ui::ProgressOverlay::overlaysOf(view))
      if (overlay->mode() != os::ui::ProgressOverlayMode::Text) return true;
    return false;
  }
  static bool shows(const std::string& text) {
    for (const std::string& shown : os::ui::Driver::shownTexts())
      if (shown == text) return true;
    return false;
  }
  // A container holding a plain root page, with `page` pushed onto it.
  void push(const os::Ref<os::ui::ViewController>& page) {
    if (!container) {
      rootPage = os::ui::ViewController::make();
      container = showContainer(rootPage);
    }
    container->contentController()->pushViewController(page, false);
    os::ui::Driver::advance(0);
  }
  os::ui::ViewController* topPage() const { return container->contentController()->topViewController(); }
  // The fake's requests of one module.
  nlohmann::json requests(const std::string& module) const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& request : server->log())
      if (request["module"] == module) out.push_back(request);
    return out;
  }
  static nlohmann::json form(const nlohmann::json& request) {
    return vorta::test::PythonFake::paramsFrom(request, "form");
  }
  void setOffline(bool offline) {
    reachability.reset();
    if (offline) reachability.emplace("net.reachability", "none");
    os::net::Reachability::shared().refresh();
  }

  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  vorta::test::ScreensRecorder screens;
  std::unique_ptr<vorta::test::ForumServer> server;
  std::optional<vorta::test::ScopedSetting> entry, root, reachability;
  os::Ref<os::ui::ViewController> rootPage;
  os::Ref<KYSDKRootViewController> container;
  os::Subscription closing;
  int closed = 0;
};

}  // namespace forumpages
