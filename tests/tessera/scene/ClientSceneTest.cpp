// The client's scene drawn through the director on the headless platform view, frame after
// frame, and read back.
#include <gtest/gtest.h>

#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

using namespace tessera;

namespace {

using vorta::test::Rgba;

// The frame's pixel under the scene point `p` (points; the frame is top row first) against
// `expected`; a mismatch writes the frame as PNG.
::testing::AssertionResult pixelUnder(const std::vector<std::uint8_t>& rgba, const Size& win, Point p, Rgba expected) {
    float sx = 640 / win.width, sy = 960 / win.height;
    return vorta::test::pixelNear(rgba, 640, 960, static_cast<int>(p.x * sx), 959 - static_cast<int>(p.y * sy),
                                  expected, 0);
}

const Rgba kBackground = {vorta::kClientBackground[0], vorta::kClientBackground[1], vorta::kClientBackground[2], 255};

// The emblem's quadrants (GL y grows upwards: its top half is the first rows of the image), and
// the background layer around it.
void expectEmblemAt(const std::vector<std::uint8_t>& frame, const Size& win, const Rect& box) {
    float w = box.size.width, h = box.size.height;
    Point o = box.origin;
    EXPECT_TRUE(pixelUnder(frame, win, Point(o.x + w / 4, o.y + h * 3 / 4), {32, 64, 128, 255}));
    EXPECT_TRUE(pixelUnder(frame, win, Point(o.x + w * 3 / 4, o.y + h * 3 / 4), {224, 128, 32, 255}));
    EXPECT_TRUE(pixelUnder(frame, win, Point(o.x + w / 4, o.y + h / 4), {64, 160, 64, 255}));
    EXPECT_TRUE(pixelUnder(frame, win, Point(o.x + w * 3 / 4, o.y + h / 4), {240, 240, 240, 255}));
    EXPECT_TRUE(pixelUnder(frame, win, Point(o.x - 4, o.y + h / 2), kBackground));
    EXPECT_TRUE(pixelUnder(frame, win, Point(o.x + w + 4, o.y + h / 2), kBackground));
    EXPECT_TRUE(pixelUnder(frame, win, Point(o.x + w / 2, o.y + h + 4), kBackground));
}

// Pixels of `colour` inside a node's bounding box (the frame is 640 x 960, one pixel a point).
int inkIn(const std::vector<std::uint8_t>& frame, Node* node, const unsigned char (&colour)[3]) {
    Rect box = node->getBoundingBox();
    int top = 960 - static_cast<int>(box.getMaxY());
    return vorta::test::countPixelsNear(frame, 640, static_cast<int>(box.getMinX()), top,
                                        static_cast<int>(box.getMaxX()), top + static_cast<int>(box.size.height),
                                        {colour[0], colour[1], colour[2], 255}, 40);
}

TEST(ClientScene, TheDirectorDrawsTheScenesSpriteEveryFrame) {
    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless("gl.mode", "headless");
    CCEAGLView* view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    EXPECT_TRUE(win.equals(Size(640, 960)));

    // The view's layout draws one frame at once; the display link draws one every 1/60 s.
    os::RunLoop::main().runUntilIdle();
    unsigned int laidOut = director->getTotalFrames();
    os::RunLoop::main().advance(3.0 / 60);
    EXPECT_EQ(director->getTotalFrames(), laidOut + 3);
    ASSERT_NE(director->getRunningScene(), nullptr);
    Scene* scene = director->getRunningScene();
    ASSERT_EQ(scene->getChildrenCount(), 4u);
    auto* emblem = dynamic_cast<Sprite*>(scene->getChildByTag(vorta::kClientEmblemTag));
    ASSERT_NE(emblem, nullptr);
    Rect box = emblem->getBoundingBox();
    EXPECT_TRUE(box.containsPoint(Point(win.width / 2, win.height / 2)));
    EXPECT_GT(box.size.width, 16);
    std::vector<std::uint8_t> frame = vorta::readLastFrame(view);
    ASSERT_EQ(frame.size(), 640u * 960u * 4u);
    expectEmblemAt(frame, win, box);
    EXPECT_TRUE(vorta::test::pixelNear(frame, 640, 960, 10, 10, kBackground, 0));
    EXPECT_TRUE(vorta::test::pixelNear(frame, 640, 960, 630, 950, kBackground, 0));
    // The system-font title and the bitmap-font line have ink of their colours.
    EXPECT_GT(inkIn(frame, scene->getChildByTag(vorta::kClientTitleTag), vorta::kClientTitleColour), 200);
    EXPECT_GT(inkIn(frame, scene->getChildByTag(vorta::kClientLineTag), vorta::kClientLineColour), 500);

    // Moving the sprite shows in the next frame: the scene is drawn anew each frame.
    emblem->setPosition(Point(160, 240));
    os::RunLoop::main().advance(1.0 / 60);
    frame = vorta::readLastFrame(view);
    expectEmblemAt(frame, win, emblem->getBoundingBox());
    EXPECT_TRUE(pixelUnder(frame, win, Point(win.width / 2, win.height / 2), kBackground));

    director->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
}

}  // namespace
