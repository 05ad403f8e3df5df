// Full-screen movies over the running client on the headless platform view: where the movie is
// shown, its frames in the screenshot, and one end report for every movie started, whether it
// ends, is ended early, is replaced by the next, or cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/media/MoviePlayer.h"
#include "os/ui/Application.h"
#include "os/ui/Driver.h"
#include "os/ui/Window.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "projects/VorTa/Classes/VideoFather.h"
#include "tessera/base/Object.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<tessera::Object*> g_ends;

class Movies : public ::testing::Test {
protected:
    void SetUp() override {
        g_ends.clear();
        vorta::setMovieEndReport([](tessera::Object* owner) { g_ends.push_back(owner); });
        view = vorta::launchEngine();
        ASSERT_NE(view, nullptr);
        os::RunLoop::main().advance(1.0 / 60);
    }
    void TearDown() override {
        vorta::setMovieEndReport(nullptr);
        if (!view) return;
        tessera::Director::getInstance()->end();
        os::RunLoop::main().advance(1.0 / 60);
        delete view;
    }
    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless{"gl.mode", "headless"};
    // A 640 x 960 point window at scale 1.
    vorta::test::ScopedSetting width{"device.width", 640};
    vorta::test::ScopedSetting height{"device.height", 960};
    vorta::test::ScopedSetting scale{"device.scale", 1.0};
    vorta::test::ScopedSetting bundle{"paths.bundle", VORTA_MOVIE_FIXTURES};
    tessera::CCEAGLView* view = nullptr;
    tessera::Object owner, other;
};

TEST_F(Movies, AMovieCoversTheWindowsWidthAt4To3ShowsItsFramesAndReportsItsEndOnce) {
    VideoFather* video = vorta::createVideo();
    video->playVideo(&owner, "clip.mp4");
    os::media::MoviePlayer* player = vorta::currentMoviePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->view()->frame(), os::ui::Rect(0, 240, 640, 480));
    EXPECT_EQ(player->view()->superview(), os::ui::Application::shared().keyWindow());
    EXPECT_EQ(player->controlStyle(), 0);
    EXPECT_EQ(player->scalingMode(), 3);
    os::RunLoop::main().advance(0.25);
    int w = 0, h = 0;
    std::vector<std::uint8_t> shot = os::ui::Driver::screenshot(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 960);
    // The first half second is red, over exactly the movie's rectangle; the game is above and below.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &shot[(static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4];
        return vorta::test::Rgba{p[0], p[1], p[2], p[3]};
    };
    for (auto [x, y] : {std::pair{1, 241}, {320, 480}, {638, 718}}) {
        vorta::test::Rgba c = at(x, y);
        EXPECT_GT(c[0], 230) << x << ", " << y;
        EXPECT_LT(c[2], 30) << x << ", " << y;
    }
    const vorta::test::Rgba game = {vorta::kClientBackground[0], vorta::kClientBackground[1],
                                    vorta::kClientBackground[2], 255};
    EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, 10, 230, game, 0));
    EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, 10, 730, game, 0));
    os::RunLoop::main().advance(0.5);
    EXPECT_TRUE(g_ends.empty());
    os::RunLoop::main().advance(0.3);
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner}));
    EXPECT_EQ(vorta::currentMoviePlayer(), nullptr);
    os::RunLoop::main().advance(1);
    EXPECT_EQ(g_ends.size(), 1u);
    // After the end report a new movie can start.
    vorta::createVideo()->playVideo(&other, "clip.mp4");
    os::RunLoop::main().advance(1.1);
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner, &other}));
}

TEST_F(Movies, EndedEarlyReplacedOrUnplayableEveryMovieReportsItsEndOnce) {
    // Ended early: stopped, its view gone, one report; the player's later end reaches nobody.
    VideoFather* video = vorta::createVideo();
    video->playVideo(&owner, "clip.mp4");
    os::ui::View* shown = vorta::currentMoviePlayer()->view();
    os::Ref<os::ui::View> keep(shown);
    video->releaseVideo();
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner}));
    EXPECT_EQ(shown->superview(), nullptr);
    os::RunLoop::main().advance(2);
    EXPECT_EQ(g_ends.size(), 1u);
    g_ends.clear();

    // A second movie while one plays: the first ends (its report) and the second plays on.
    vorta::createVideo()->playVideo(&owner, "clip.mp4");
    os::RunLoop::main().advance(0.2);
    vorta::createVideo()->playVideo(&other, "clip.mp4");
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner}));
    os::RunLoop::main().advance(1.1);
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner, &other}));
    g_ends.clear();

    // A missing file ends on the next pass; an owner that went away hears nothing (null).
    vorta::createVideo()->playVideo(&owner, "missing.mp4");
    vorta::forgetMovieOwner(&owner);
    EXPECT_TRUE(g_ends.empty());
    os::RunLoop::main().advance(1.0 / 60);
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{nullptr}));
}

TEST_F(Movies, AMovieStartedFromTheEndOfAReplacedOneIsReplacedTooWithNoStrayViewAndOneEndEach) {
    static tessera::Object* s_third;
    static os::Ref<os::ui::View> s_thirdView;
    tessera::Object third;
    s_third = &third;
    // The owner's end starts the third's movie, as a script's "play the next one" does.
    vorta::setMovieEndReport([](tessera::Object* who) {
        g_ends.push_back(who);
        if (g_ends.size() != 1) return;
        vorta::createVideo()->playVideo(s_third, "clip.mp4");
        s_thirdView = os::Ref<os::ui::View>(vorta::currentMoviePlayer()->view());
    });
    vorta::createVideo()->playVideo(&owner, "clip.mp4");
    os::RunLoop::main().advance(0.1);
    VideoFather* replacing = vorta::createVideo();
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner}));
    ASSERT_TRUE(s_thirdView);
    EXPECT_EQ(s_thirdView->superview(), nullptr);
    EXPECT_EQ(vorta::currentMoviePlayer(), nullptr);
    EXPECT_EQ(vorta::currentVideo(), replacing);
    replacing->playVideo(&other, "clip.mp4");
    os::RunLoop::main().advance(1.0 / 60);
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner, &third}));
    const auto& shown = os::ui::Application::shared().keyWindow()->subviews();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), s_thirdView), 0);
    os::RunLoop::main().advance(1.2);
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner, &third, &other}));
    os::RunLoop::main().advance(1);
    EXPECT_EQ(g_ends.size(), 3u);
    EXPECT_EQ(vorta::currentVideo(), nullptr);

    // A replaced movie's owner that goes before the next pass hears nothing.
    g_ends.clear();
    vorta::createVideo()->playVideo(&owner, "clip.mp4");
    vorta::createVideo()->playVideo(&other, "missing.mp4");
    vorta::forgetMovieOwner(&third);
    os::RunLoop::main().advance(1.0 / 60);
    EXPECT_EQ(g_ends, (std::vector<tessera::Object*>{&owner, nullptr, &other}));
    s_thirdView = nullptr;
}

TEST_F(Movies, AMovieThatCannotStartPlaysNothingReportsNothingAndItsObjectGoes) {
    VideoFather* video = vorta::createVideo();
    ASSERT_EQ(vorta::currentVideo(), video);
    video->playVideo(&owner, nullptr);
    EXPECT_EQ(vorta::currentVideo(), nullptr);
    EXPECT_EQ(vorta::currentMoviePlayer(), nullptr);
    os::RunLoop::main().advance(1);
    EXPECT_TRUE(g_ends.empty());
}

}  // namespace
