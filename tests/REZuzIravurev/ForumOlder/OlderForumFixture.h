#pragma once
// The older forum's pages against the loopback forum server: the forum pages' fixture (screen
// frame with the manual clock over the game, the browser engine, a fresh app home, the player
// signed in to the platform and to the forum, the forum's addresses on the fake, no secret in
// the log), and in the key window a stand-in of the older settings window's main view (its tag,
// 320 x 480) holding the window's message view.
#include <string>

#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "os/ui/Image.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace olderforum {

using vorta::test::kTestUserId;

class OlderForumTest : public forumpages::ForumPageTest {
 protected:
  void SetUp() override {
    forumpages::ForumPageTest::SetUp();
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
    if (mainView) mainView->removeFromSuperview();
    forumpages::ForumPageTest::TearDown();
  }

  // Every running request ends; its reply then waits on the main loop.
  static void finishRequests() { ASSERT_TRUE(os::waitForDetachedThreads(20)); }
  static void deliver() { os::RunLoop::main().runUntilIdle(); }
  static nlohmann::json paramsFrom(const nlohmann::json& request, const std::string& source) {
    return vorta::test::PythonFake::paramsFrom(request, source);
  }
  // A 120 x 90 picture of one colour.
  static os::Ref<os::ui::Image> picture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 120 * 90; ++i) rgba.insert(rgba.end(), {red, green, blue, 255});
    return os::ui::Image::fromPixels(120, 90, std::move(rgba));
  }

  os::Ref<os::ui::View> mainView;
  os::Ref<KYMessageView> messageView;
};

}  // namespace olderforum
