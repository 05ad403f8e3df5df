// The game launched in a window of its own under the virtual display: the window shows the
// device's 640 x 960 pixels one to one, and a tap of the driver (in points) and a click of the
// display's mouse (in the window's pixels) land on the same view of the tree over the game.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/gl/Context.h"
#include "os/ui/Driver.h"
#include "os/ui/Touch.h"
#include "os/ui/View.h"
#include "tessera/platform/linux/CCEAGLView.h"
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

}  // namespace
