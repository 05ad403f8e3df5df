// The client's scene drawn through the director on the headless platform view, frame after
// frame, and read back.
#include <gtest/gtest.h>

#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "projects/VorTa/Classes/ScissorRectNode.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/scene/Scene.h"
#include "tests/support/TestSupport.h"

using namespace tessera;

namespace {

std::array<int, 4> pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(ClientScene, TheDirectorDrawsTheScenesNodesEveryFrame) {
    vorta::test::ScopedManualClock clock;
    os::Settings::instance().set("gl.mode", "headless");
    CCEAGLView* view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    Director* director = Director::getInstance();
    EXPECT_TRUE(director->getWinSize().equals(Size(640, 960)));

    // The view's layout draws one frame at once; the display link draws one every 1/60 s.
    os::RunLoop::main().runUntilIdle();
    unsigned int laidOut = director->getTotalFrames();
    os::RunLoop::main().advance(3.0 / 60);
    EXPECT_EQ(director->getTotalFrames(), laidOut + 3);
    ASSERT_NE(director->getRunningScene(), nullptr);
    std::vector<std::uint8_t> frame = vorta::readLastFrame(view);
    ASSERT_EQ(frame.size(), 640u * 960u * 4u);
    // The rectangle covers the middle half; the rest is the director's black.
    EXPECT_EQ(pixelAt(frame, 640, 320, 480), (std::array<int, 4>{32, 64, 128, 255}));
    EXPECT_EQ(pixelAt(frame, 640, 161, 241), (std::array<int, 4>{32, 64, 128, 255}));
    EXPECT_EQ(pixelAt(frame, 640, 10, 10), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(frame, 640, 630, 950), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(frame, 640, 150, 480), (std::array<int, 4>{0, 0, 0, 255}));

    // Moving the node shows in the next frame: the scene is drawn anew each frame.
    auto* rect = static_cast<vorta::ScissorRectNode*>(director->getRunningScene()->getChildren()->getObjectAtIndex(0));
    rect->setPosition(Point(160, 240));  // its centre to the lower left quarter (GL y grows upwards)
    os::RunLoop::main().advance(1.0 / 60);
    frame = vorta::readLastFrame(view);
    EXPECT_EQ(pixelAt(frame, 640, 160, 720), (std::array<int, 4>{32, 64, 128, 255}));
    EXPECT_EQ(pixelAt(frame, 640, 320, 240), (std::array<int, 4>{0, 0, 0, 255}));

    director->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
    os::Settings::instance().unset("gl.mode");
}

}  // namespace
