// A forum server that takes the connection and never answers, met by a player opening the user
// centre over the running game: the forum login waits its one time-out with the progress overlay
// on the screen, and nothing else of that opening waits for the forum again (the forum profile,
// the forum tab's first load, the renewal after an upgrade); the next opening tries once more.
// The waits are the transport's real time-out: no clock can step them.
#include <algorithm>
#include <array>

#include "REZuzIravurev/UserCenter/KYPostListView.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/UserCenter/CentreOverGameFixture.h"

namespace {

using os::ui::Driver;
using os::ui::Point;

class SilentForum : public uctest::CentreOverGame {
 protected:
  // The forum holds every login and profile request far beyond the client's time-out.
  void silence() {
    for (const char* module : {"login", "profile"}) forum_->setSwitch(module, {{"delay", 60}});
  }
  std::size_t sent(const char* module) { return forumRequests(module).size(); }
  static unsigned frames() { return tessera::Director::getInstance()->getTotalFrames(); }
  // A point of the overlay's plate beside its spinner, in the middle of the first window.
  static Point besideSpinner(const os::ui::View* window) {
    return Point{window->bounds().size.width / 2 - 30, window->bounds().size.height / 2};
  }
  static int brightest(const std::array<int, 3>& colour) { return *std::max_element(colour.begin(), colour.end()); }
};

TEST_F(SilentForum, OneOpeningWaitsOnceWithTheOverlayOnTheScreenAndTheNextOpeningTriesAgain) {
  logIn();
  silence();
  const unsigned before = frames();
  KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(forumRequests().size(), 1u);
  EXPECT_EQ(sent("login"), 1u);
  // One frame was drawn for the wait and none since: the frame shown while the main thread
  // waited holds the overlay's dark plate.
  EXPECT_EQ(frames(), before + 1);
  const os::ui::Window* first = os::ui::Application::shared().windows().front();
  const uctest::FramePixels during("SilentForumWait");
  ASSERT_TRUE(during.complete());
  const std::array<int, 3> plate = during.at(first, besideSpinner(first));
  EXPECT_LE(brightest(plate), 60);
  // Once the overlay has faded the same point shows the page.
  Driver::advance(1);
  const uctest::FramePixels after("SilentForumAfterWait");
  EXPECT_GE(brightest(after.at(first, besideSpinner(first))), brightest(plate) + 100);

  // The forum tab, its first load and the session renewal after an upgrade of this opening do
  // not log in again.
  ASSERT_TRUE(Driver::tap(page->bbsView()->sideBar()->buttonContainer()[1].get()));
  ASSERT_TRUE(settleUntil([&] { return !page->isLoadingPostList(); }));
  os::NotificationCenter::defaultCenter().post(KYUserPerfectSuccessNotice);
  Driver::advance(1);
  settle();
  EXPECT_EQ(sent("login"), 1u);
  EXPECT_EQ(sent("profile"), 0u);

  // A new opening tries once more: through the forum tab this time.
  KYSDKRootViewController::currentSDKRootViewController()->dismiss();
  Driver::advance(1);
  KYUserCenterViewController* again = enter(&ReZuzIravurev::KyEnterDiscuzPage);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(settleUntil([&] { return !again->isLoadingPostList(); }));
  EXPECT_EQ(sent("login"), 2u);
  EXPECT_EQ(sent("profile"), 0u);
}

}  // namespace
