// The platform kit's screens as the launched client installs them: a toast and the shared loading
// view asked for through the SDK's screens object, read back from the frame over the running game.
// The frame is kept as a PNG when a check fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "REZuzIravurev/UI/KYPlatformScreens.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Screen.h"
#include "tests/game/LaunchedGame.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"

namespace {

using os::ui::Driver;
using os::ui::Rect;

class PlatformScreens : public game_test::LaunchedGame {
protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        launch();
        advance(0.55);  // the update screen has handed over to the game's scene
        // The game held still (its animations paused, its frames still drawn), so that its
        // pixels are the same under the kit's views and after them.
        director->pause();
        for (int i = 0; i < 5; ++i) frame();
        scale = os::ui::Screen::main().scale;
        game = shoot();
    }
    void TearDown() override {
        if (HasFailure() && !shot.empty()) {
            std::vector<std::uint8_t> rgba = shot;
            std::ofstream(vorta::test::outputDir() + "/PlatformScreens." +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                          std::ios::binary)
                << os::ui::Image::fromPixels(width, height, std::move(rgba))->pngData();
        }
        if (KYMessageView* loading = KYMessageView::loadingViewIfMade()) loading->stopActivity();
        EXPECT_TRUE(KYResourceBundle::missingNames().empty());
        LaunchedGame::TearDown();
    }
    std::vector<std::uint8_t> shoot() {
        std::vector<std::uint8_t> rgba = Driver::screenshot(&width, &height);
        EXPECT_EQ(rgba.size(), std::size_t(width) * height * 4);
        return rgba;
    }
    // The colour at a point (in points) of a frame.
    vorta::test::Rgba at(const std::vector<std::uint8_t>& rgba, double x, double y) const {
        const std::size_t i = (std::size_t(y * scale) * width + std::size_t(x * scale)) * 4;
        if (x < 0 || y < 0 || x * scale >= width || i + 4 > rgba.size()) {
            ADD_FAILURE() << "the point (" << x << ", " << y << ") is outside the " << width << " x " << height
                          << " frame of " << rgba.size() << " bytes";
            return {0, 0, 0, 0};
        }
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // `shot` at the point is `plate` at `alpha` over the game's pixel there.
    void expectPlateOverGame(double x, double y, double plate, double alpha, const char* what) const {
        vorta::test::Rgba seen = at(shot, x, y), under = at(game, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], plate * 255 * alpha + under[c] * (1 - alpha), 2) << what << " channel " << c;
    }
    void expectGame(double x, double y, const char* what) const {
        vorta::test::Rgba seen = at(shot, x, y), under = at(game, x, y);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(seen[c], under[c]) << what << " channel " << c;
    }

    double scale = 1;
    int width = 0, height = 0;
    std::vector<std::uint8_t> game, shot;
    vorta::test::ScopedSetting skip{"update.skip", true};
};

TEST_F(PlatformScreens, TheLaunchInstallsTheKitsScreensAndARecorderStandsInForAWhile) {
    KYScreens* launched = &KYScreens::current();
    EXPECT_NE(dynamic_cast<KYPlatformScreens*>(launched), nullptr);
    {
        vorta::test::ScreensRecorder recorder;
        KYScreens::current().showLoading("登录中");
        KYScreens::current().stopLoading();
        using Call = vorta::test::ScreensRecorder::Call;
        EXPECT_EQ(recorder.calls(), (std::vector<Call>{{"showLoading", "登录中"}, {"stopLoading", ""}}));
    }
    EXPECT_EQ(&KYScreens::current(), launched);
    EXPECT_EQ(KYMessageView::loadingViewIfMade(), nullptr);  // the recorder showed nothing
    KYScreens::current().stopLoading();  // never shown: nothing is made just to be hidden
    EXPECT_EQ(KYMessageView::loadingViewIfMade(), nullptr);
}

TEST_F(PlatformScreens, AToastLiesOverTheGameAndGoesTwoSecondsLater) {
    KYScreens::current().toast("");  // no text: no toast
    EXPECT_TRUE(Driver::shownOverlays().empty());
    KYScreens::current().toast("网络连接错误");
    advance(0.5);
    shot = shoot();
    ASSERT_EQ(Driver::shownOverlays().size(), 1u);
    os::ui::ProgressOverlay* toast = Driver::shownOverlays().front();
    EXPECT_EQ(toast->labelText(), "网络连接错误");
    EXPECT_EQ(toast->superview(), os::ui::Application::shared().windows().front());
    const Rect plate = toast->convertRectTo(toast->plateRect(), nullptr);
    // Inside the plate's rounded corner: black at 0.8 over the game.
    expectPlateOverGame(plate.minX() + 6, plate.minY() + 6, 0, 0.8, "the toast's plate");
    // The text is drawn white on the plate.
    int white = 0;
    for (double x = plate.minX(); x < plate.maxX(); x += 1 / scale)
        for (double y = plate.minY(); y < plate.maxY(); y += 1 / scale) {
            const vorta::test::Rgba p = at(shot, x, y);
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    EXPECT_GT(white, 20);
    expectGame(5, 5, "away from the toast");
    advance(2.0);
    shot = shoot();
    EXPECT_TRUE(Driver::shownOverlays().empty());
    expectGame(plate.minX() + 6, plate.minY() + 6, "where the toast was");
}

TEST_F(PlatformScreens, TheLoadingViewShowsOverTheGameUntilItIsStopped) {
    KYScreens::current().showLoading("登录中");
    advance(0.25);
    shot = shoot();
    KYMessageView* loading = KYMessageView::loadingViewIfMade();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isHidden());
    EXPECT_EQ(loading->labelMessage()->text(), "登录中");
    EXPECT_TRUE(loading->activityView()->isAnimating());
    const Rect screen = os::ui::Screen::main().bounds;
    const Rect shown = loading->convertRectTo(loading->bounds(), nullptr);
    EXPECT_EQ(shown, Rect(screen.midX() - 35, screen.midY() - 35, 70, 70));
    // Left of the spinner and above the text: white 0.1 at 0.75 over the game; around it the game.
    expectPlateOverGame(shown.minX() + 5, shown.minY() + 35, 0.1, 0.75, "the loading plate");
    expectGame(shown.minX() - 5, shown.midY(), "left of the loading view");

    // Shown again with another text, the one view shows that text.
    KYScreens::current().showLoading("请稍候");
    EXPECT_EQ(KYMessageView::loadingViewIfMade(), loading);
    EXPECT_EQ(loading->labelMessage()->text(), "请稍候");

    KYScreens::current().stopLoading();
    advance(0.25);
    shot = shoot();
    EXPECT_TRUE(loading->isHidden());
    EXPECT_FALSE(loading->activityView()->isAnimating());
    expectGame(shown.minX() + 5, shown.minY() + 35, "where the loading view was");
}

}  // namespace
