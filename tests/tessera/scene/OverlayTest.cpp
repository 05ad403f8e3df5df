// The view tree drawn over the running game scene on the headless platform view, read back.
#include <gtest/gtest.h>

#include "os/foundation/RunLoop.h"
#include "os/ui/Compositor.h"
#include "os/ui/Driver.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using vorta::test::Rgba;

const Rgba kGameBackground = {vorta::kClientBackground[0], vorta::kClientBackground[1], vorta::kClientBackground[2], 255};
const Rgba kOverlayRed = {255, 0, 0, 255};

TEST(Overlay, ARedViewShowsExactlyWhereItIsOverTheGameScene) {
    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless("gl.mode", "headless");
    tessera::CCEAGLView* view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    os::RunLoop::main().advance(1.0 / 60);
    auto* scene = tessera::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    auto* emblem = dynamic_cast<tessera::Sprite*>(scene->getChildByTag(vorta::kClientEmblemTag));
    ASSERT_NE(emblem, nullptr);

    // 10 x 10 points at (20, 30): 20 x 20 pixels at (40, 60) at scale 2.
    os::Ref<os::ui::View> red = os::ui::View::make(os::ui::Rect(20, 30, 10, 10));
    red->setBackgroundColor(os::ui::Color::rgba(1, 0, 0));
    view->uiView()->addSubview(red);
    long redraws = os::ui::Compositor::shared().redraws();
    for (int i = 0; i < 3; ++i) {
        os::RunLoop::main().advance(1.0 / 60);
        int w = 0, h = 0;
        std::vector<std::uint8_t> shot = os::ui::Driver::screenshot(&w, &h);
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 960);
        // The whole square is red, the pixels around it are the game's, and the game still
        // draws the rest (the engine's GL state survived the overlay).
        EXPECT_EQ(vorta::test::countPixelsNear(shot, 640, 40, 60, 60, 80, kOverlayRed, 0), 400);
        for (auto [x, y] : {std::pair{39, 70}, {60, 70}, {50, 59}, {50, 80}, {10, 10}, {630, 950}})
            EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, x, y, kGameBackground, 0)) << x << ", " << y;
        // The emblem's top-left quadrant, in the middle of the screen.
        EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, 320 - 40, 480 - 40, {32, 64, 128, 255}, 0));
        EXPECT_EQ(shot, vorta::readLastFrame(view));
    }
    // Drawn once for the new view, not again for unchanged frames.
    EXPECT_EQ(os::ui::Compositor::shared().redraws(), redraws + 1);

    // A change shows in the next frame; a hidden view leaves the game's pixels.
    red->setCenter(os::ui::Point{100, 100});
    os::RunLoop::main().advance(1.0 / 60);
    std::vector<std::uint8_t> shot = os::ui::Driver::screenshot();
    EXPECT_EQ(vorta::test::countPixelsNear(shot, 640, 190, 190, 210, 210, kOverlayRed, 0), 400);
    EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, 50, 70, kGameBackground, 0));
    red->setHidden(true);
    os::RunLoop::main().advance(1.0 / 60);
    shot = os::ui::Driver::screenshot();
    EXPECT_EQ(vorta::test::countPixelsNear(shot, 640, 0, 0, 640, 960, kOverlayRed, 0), 0);

    red->removeFromSuperview();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
}

}  // namespace
