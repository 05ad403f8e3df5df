// The movie player decoding the test movies under the manual clock: frames in step with the clock,
// drawn into its view, one end notification at the end, and the end of a file that cannot play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/media/MoviePlayer.h"
#include "os/ui/Application.h"
#include "os/ui/Compositor.h"
#include "os/ui/Window.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using os::Ref;
using os::media::MoviePlayer;

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::ui::Application::shared().reset();
    subscription = os::NotificationCenter::defaultCenter().observe(
        os::media::kMoviePlayerPlaybackDidFinishNotification, nullptr,
        [this](const os::Notification& n) { ended.push_back(n.sender); });
  }
  void TearDown() override { os::ui::Application::shared().reset(); }
  static std::string fixture(const char* name) { return std::string("file://") + VORTA_MOVIE_FIXTURES + "/" + name; }
  // The colour at a point of the screen (320 x 480 points at scale 1).
  static std::vector<int> colourAt(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  static bool near(const std::vector<int>& c, int r, int g, int b) {
    return std::abs(c[0] - r) < 24 && std::abs(c[1] - g) < 24 && std::abs(c[2] - b) < 24 && c[3] == 255;
  }
  vorta::test::ScopedManualClock clock;
  vorta::test::ScopedSetting width{"device.width", 320};
  vorta::test::ScopedSetting height{"device.height", 480};
  vorta::test::ScopedSetting scale{"device.scale", 1.0};
  std::vector<const void*> ended;
  os::Subscription subscription;
};

TEST_F(MoviePlayerTest, AMoviePlaysInStepWithTheClockIntoItsViewAndEndsOnce) {
  Ref<MoviePlayer> player = MoviePlayer::make(fixture("clip.mp4"));
  ASSERT_NE(player, nullptr);
  player->setScalingMode(os::media::kMovieScalingModeFill);
  Ref<os::ui::Window> window = os::ui::Window::make();
  window->makeKeyAndVisible();
  player->view()->setFrame(os::ui::Rect(0, 120, 320, 240));
  window->addSubview(Ref<os::ui::View>(player->view()));
  // Black before it plays.
  std::vector<std::uint8_t> px = os::ui::Compositor::renderTree(320, 480, 1);
  EXPECT_TRUE(near(colourAt(px, 160, 240), 0, 0, 0));

  player->play();
  EXPECT_NEAR(player->duration(), 1.0, 1e-6);
  EXPECT_EQ(player->framesShown(), 1);
  os::RunLoop::main().advance(0.25);
  px = os::ui::Compositor::renderTree(320, 480, 1);
  // The frame is stretched over the view's rectangle and nothing outside it.
  EXPECT_TRUE(near(colourAt(px, 160, 240), 255, 0, 0));
  EXPECT_TRUE(near(colourAt(px, 2, 122), 255, 0, 0));
  EXPECT_TRUE(near(colourAt(px, 317, 357), 255, 0, 0));
  EXPECT_EQ(colourAt(px, 160, 100)[3], 0);
  EXPECT_EQ(colourAt(px, 160, 370)[3], 0);
  os::RunLoop::main().advance(0.5);
  px = os::ui::Compositor::renderTree(320, 480, 1);
  EXPECT_TRUE(near(colourAt(px, 160, 240), 0, 0, 255));
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(player->isPlaying());
  os::RunLoop::main().advance(0.3);
  EXPECT_EQ(ended, (std::vector<const void*>{player.get()}));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->framesShown(), 10);
  os::RunLoop::main().advance(1);
  EXPECT_EQ(ended.size(), 1u);
  player->view()->removeFromSuperview();
}

TEST_F(MoviePlayerTest, AMissingOrBrokenFileEndsOnTheNextPassAndStopPostsNothing) {
  for (const char* name : {"missing.mp4", "broken.mp4"}) {
    SCOPED_TRACE(name);
    ended.clear();
    Ref<MoviePlayer> player = MoviePlayer::make(fixture(name));
    player->play();
    EXPECT_TRUE(ended.empty());  // not from inside play
    os::RunLoop::main().advance(0);
    EXPECT_EQ(ended, (std::vector<const void*>{player.get()}));
    EXPECT_EQ(player->framesShown(), 0);
  }
  ended.clear();
  Ref<MoviePlayer> player = MoviePlayer::make(fixture("clip.mp4"));
  player->play();
  os::RunLoop::main().advance(0.5);
  player->stop();
  os::RunLoop::main().advance(2);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(MoviePlayer::make(""), nullptr);
}

// The decoder is a module opened when the first movie plays: a run that plays none never loads
// FFmpeg, and a machine without the module still plays (nothing), says on the first movie what
// is missing and reports the end as for a file that cannot play. In processes of their own: a
// module, once opened or refused, stays so for the process.
TEST_F(MoviePlayerTest, TheDecoderIsLoadedWithTheFirstMovieAndItsAbsenceIsSaidOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto mapped = [](const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
      if (line.find(library) != std::string::npos) return true;
    }
    return false;
  };
  auto run1 = [&] {
    bool before = !mapped("libvorta_media.so") && !mapped("libavcodec");
    Ref<MoviePlayer> player = MoviePlayer::make(fixture("clip.mp4"));
    player->play();
    os::RunLoop::main().advance(0.25);
    std::exit(before && player->framesShown() > 0 && mapped("libvorta_media.so") && mapped("libavcodec") ? 0 : 1);
  };
  EXPECT_EXIT(run1(), ::testing::ExitedWithCode(0), "");
  auto run2 = [&] {
    vorta::test::TempDir empty;
    vorta::test::ScopedSetting folder{"os.moduleDir", empty.path()};
    vorta::test::ScopedLogCapture log;
    Ref<MoviePlayer> player = MoviePlayer::make(fixture("clip.mp4"));
    Ref<MoviePlayer> second = MoviePlayer::make(fixture("clip.mp4"));
    player->play();
    second->play();
    os::RunLoop::main().advance(0);
    const std::string said = log.text();
    const std::string line = "the movie decoder (FFmpeg) is not available: ";
    bool once = said.find(line) != std::string::npos && said.find(line) == said.rfind(line);
    bool named = said.find("libvorta_media.so") != std::string::npos;
    bool endedBoth = ended == std::vector<const void*>{player.get(), second.get()};
    std::exit(once && named && endedBoth && player->framesShown() == 0 ? 0 : 1);
  };
  EXPECT_EXIT(run2(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
