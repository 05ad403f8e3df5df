// The view tree drawn over the running game scene on the headless platform view, read back.
#include <gtest/gtest.h>

#include "os/foundation/RunLoop.h"
#include "os/ui/Compositor.h"
#include "os/ui/Driver.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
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

// Every pixel of the screenshot is the game's frame with the tree's own image laid over it, for a
// panel of tiles of every sort: empty corners, a translucent fill, an opaque button, text and a
// border (the compositor blends one-colour tiles as their colour and copies opaque ones).
TEST(Overlay, ThePanelOverTheGameIsTheTreesImageLaidOverTheGamesFrame) {
    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless("gl.mode", "headless");
    tessera::CCEAGLView* view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    os::RunLoop::main().advance(1.0 / 60);
    std::vector<std::uint8_t> game = os::ui::Driver::screenshot();
    ASSERT_EQ(game.size(), 640u * 960u * 4u);

    os::Ref<os::ui::View> panel = os::ui::View::make(os::ui::Rect(31, 117, 241, 183));
    panel->setBackgroundColor(os::ui::Color::rgba(1, 1, 1, 0.9));
    panel->layer()->setCornerRadius(8);
    panel->layer()->setBorderWidth(1);
    panel->layer()->setBorderColor(os::ui::Color::rgba(0.5, 0.5, 0.5));
    panel->addSubview(os::ui::Label::make(os::ui::Rect(20, 20, 200, 30), "登录 Sign in"));
    os::Ref<os::ui::View> button = os::ui::View::make(os::ui::Rect(20, 120, 200, 40));
    button->setBackgroundColor(os::ui::Color::rgba(0.2, 0.5, 0.9));
    panel->addSubview(button);
    os::Ref<os::ui::View> veil = os::ui::View::make(os::ui::Rect(200, 500, 100, 100));
    veil->setBackgroundColor(os::ui::Color::rgba(0, 0, 0, 0.5));
    view->uiView()->addSubview(panel);
    view->uiView()->addSubview(veil);
    for (int frame = 0; frame < 2; ++frame) {  // drawn, then only composited again
        os::RunLoop::main().advance(1.0 / 60);
        std::vector<std::uint8_t> shot = os::ui::Driver::screenshot();
        std::vector<std::uint8_t> tree = os::ui::Compositor::renderTree(640, 960, 2);
        ASSERT_EQ(shot.size(), tree.size());
        long wrong = 0, inked = 0;
        for (std::size_t i = 0; i < shot.size(); i += 4) {
            int a = tree[i + 3];
            inked += a != 0;
            for (int c = 0; c < 3; ++c) {
                int expected = tree[i + c] + (game[i + c] * (255 - a) + 127) / 255;
                if (std::abs(shot[i + c] - expected) > 1) {
                    ++wrong;
                    break;
                }
            }
        }
        EXPECT_GT(inked, 482 * 366 - 1000);
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }

    panel->removeFromSuperview();
    veil->removeFromSuperview();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
}

}  // namespace
