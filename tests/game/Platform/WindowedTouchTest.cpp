// The game launched in a window of its own under the virtual display: the window shows the
// device's 640 x 960 pixels one to one, and a tap of the driver (in points) and a click of the
// display's mouse (in the window's pixels) land on the same view of the tree over the game; the
// engine draws straight into that window, whose shown frame reads back.
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/gl/Context.h"
#include "os/ui/Driver.h"
#include "os/ui/Touch.h"
#include "os/ui/View.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/CCES2Renderer.h"
#include "tests/game/LaunchedGame.h"

namespace {

// Notes where its touches ended, in its own coordinates.
class Target final : public os::ui::View {
public:
    using os::ui::View::View;
    void touchesBegan(const os::ui::Touches&) override {}
    void touchesEnded(const os::ui::Touches& touches) override {
        if (!touches.empty()) ends.push_back(touches.front()->locationInView(this));
    }
    std::vector<os::ui::Point> ends;
};

std::string output(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    return out;
}

class WindowedTouch : public game_test::LaunchedGame {
protected:
    vorta::test::ScopedSetting windowed{"gl.mode", "windowed"};
    vorta::test::ScopedSetting skip{"update.skip", true};
};

TEST_F(WindowedTouch, TheDriversTapsAndTheMousesClicksLandWhereTheViewIsDrawn) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool missing (scripts/setup.sh)";
    launch();
    tessera::CCEAGLView* view = controller.view();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->context()->mode(), os::gl::Mode::Windowed);
    EXPECT_EQ(view->context()->windowWidth(), 640);
    EXPECT_EQ(view->context()->windowHeight(), 960);
    os::Ref<Target> target = os::make<Target>(os::ui::Rect(20, 30, 140, 60));
    view->uiView()->addSubview(target);
    frame();

    os::ui::Driver::tapAt(60, 50);
    frame();
    ASSERT_EQ(target->ends.size(), 1u);
    EXPECT_EQ(target->ends[0], (os::ui::Point{40, 20}));

    const std::string window = output("xdotool search --sync --onlyvisible --name VorTa | head -n 1");
    ASSERT_FALSE(window.empty());
    // The same point in the window's pixels, two to a point.
    ASSERT_EQ(std::system(("xdotool mousemove --window " + window.substr(0, window.size() - 1) + " 120 100 click 1").c_str()), 0);
    ASSERT_TRUE(os::RunLoop::main().runUntil(
        [&] {
            frame();
            return target->ends.size() == 2;
        },
        20));
    EXPECT_EQ(target->ends[1], (os::ui::Point{40, 20}));
    target->removeFromSuperview();
}

// A window of the device's pixels is the engine's frame buffer: nothing is copied into it, and a
// caller that keeps the shown frames reads back, after the swap, the frame the window shows.
TEST_F(WindowedTouch, TheWindowOfTheDevicesPixelsIsDrawnIntoAndKeepsTheFrameItShowed) {
    launch();
    tessera::CCEAGLView* view = controller.view();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->context()->mode(), os::gl::Mode::Windowed);
    EXPECT_TRUE(view->renderer()->drawsToWindow());
    EXPECT_EQ(view->renderer()->defaultFrameBuffer(), 0u);
    EXPECT_EQ(view->renderer()->colorRenderBuffer(), 0u);

    view->context()->keepShownFrames(true);
    os::Ref<os::ui::View> panel = os::make<os::ui::View>(os::ui::Rect(20, 30, 140, 60));
    panel->setBackgroundColor(os::ui::Color::rgba(0.8, 0.1, 0.1));
    view->uiView()->addSubview(panel);
    frame();
    frame();
    int width = 0, height = 0;
    const std::vector<std::uint8_t> shot = os::ui::Driver::screenshot(&width, &height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 960);
    ASSERT_EQ(shot.size(), 640u * 960u * 4u);
    EXPECT_EQ(shot, view->context()->readPixels(0));
    // The panel at (30, 40) points, the game at (200, 300): two pixels to a point, top row first.
    const std::uint8_t* inPanel = &shot[(80u * 640u + 60u) * 4u];
    EXPECT_NEAR(inPanel[0], 204, 2);
    EXPECT_NEAR(inPanel[1], 26, 2);
    EXPECT_NEAR(inPanel[2], 26, 2);
    const std::uint8_t* game = &shot[(600u * 640u + 400u) * 4u];
    EXPECT_FALSE(std::abs(game[0] - 204) <= 2 && std::abs(game[1] - 26) <= 2) << "the panel's colour beside it";
    EXPECT_EQ(game[3], 255);
    panel->removeFromSuperview();
    view->context()->keepShownFrames(false);
}

}  // namespace
