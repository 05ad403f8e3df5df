// What the transitions draw half-way through, read back from a small portrait window: the fade's
// colour, the cross-fade's blend, where the moving scenes stand, the tile grids and how many tiles
// are gone, the page turn's grid, and the progress reveals at 50 %.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tessera/actions/DelayTime.h"
#include "tessera/effects/GridBase.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/misc/ProgressTimer.h"
#include "tessera/misc/RenderTexture.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/transitions/TransitionFade.h"
#include "tessera/transitions/TransitionMoveIn.h"
#include "tessera/transitions/TransitionPageTurn.h"
#include "tessera/transitions/TransitionProgress.h"
#include "tessera/transitions/TransitionSlideIn.h"
#include "tessera/transitions/TransitionSplit.h"
#include "tessera/transitions/TransitionTiles.h"
#include "tessera/transitions/TransitionZoom.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using vorta::test::Rgba;

namespace {

constexpr int kW = 64, kH = 96;
const Rgba kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255};

// The outgoing scene is red with a green band over its top quarter (to tell up from down in its
// picture); the incoming scene is blue.
class TransitionPictureTest : public sprite_test::SpriteFixture {
protected:
    int frameWidth() const override { return kW; }
    int frameHeight() const override { return kH; }
    void SetUp() override {
        SpriteFixture::SetUp();
        director->onDesignResolutionChanged(Size(kW, kH));
        director->setProjection(Director::kProjection2D);
        a = Scene::create();
        keepA = a;
        keepB = Scene::create();
        b = keepB;
        a->addChild(LayerColor::create(Color4B(255, 0, 0, 255), kW, kH));
        LayerColor* band = LayerColor::create(Color4B(0, 255, 0, 255), kW, kH / 4);
        band->setPosition(Point(0, kH * 3 / 4));
        a->addChild(band);
        b->addChild(LayerColor::create(Color4B(0, 0, 255, 255), kW, kH));
        director->runWithScene(a);
        frame();
    }
    // Starts the transition (made with the incoming scene) and draws its first frame.
    void start(TransitionScene* transition) {
        ASSERT_NE(transition, nullptr);
        director->replaceScene(transition);
        frame(kStep);
    }
    // Frames of kStep until `reached` holds (false when it never does within the duration).
    bool stepUntil(const std::function<bool()>& reached) {
        for (int i = 0; i < 20; ++i) {
            if (reached()) return true;
            frame(kStep);
        }
        return reached();
    }
    // Every test runs its transition to the end: one left half-way keeps its scenes' actions, which
    // hold the transition, which holds the scenes.
    void runToEnd() { ASSERT_TRUE(stepUntil([&] { return director->getRunningScene() == b; })); }
    // The running scene drawn alone onto the cleared window.
    void draw() {
        sprite_test::beginScreen(kW, kH);
        director->getRunningScene()->visit();
    }
    // Window pixel at (x, y) in points, origin bottom-left.
    ::testing::AssertionResult at(int x, int y, Rgba expected, int tolerance = 2) {
        return glPixelNear(x, y, expected, tolerance);
    }

    static constexpr double kStep = 0.125;  // eight frames a second of transition
    Scene* a = nullptr;
    Scene* b = nullptr;
    Retained<Scene> keepA, keepB;  // the incoming scene outlives the frames before its transition
};

TEST_F(TransitionPictureTest, FadeIsItsSolidColourHalfWayAndThenTheIncomingScene) {
    start(TransitionFade::create(1.0f, b, Color3B(0, 255, 0)));
    Node* layer = director->getRunningScene()->getChildByTag(kTransitionFadeLayerTag);
    ASSERT_NE(layer, nullptr);
    auto* colour = dynamic_cast<LayerColor*>(layer);
    ASSERT_NE(colour, nullptr);
    int steps = -1;
    ASSERT_TRUE(stepUntil([&] { return ++steps, colour->getOpacity() == 255; }));
    // Opaque after half the duration: one frame that starts the actions' clock, then four of 1/8 s.
    EXPECT_EQ(steps, 1 + 4);
    draw();
    for (Point p : {Point(1, 1), Point(32, 48), Point(62, 94)}) {
        EXPECT_TRUE(at(static_cast<int>(p.x), static_cast<int>(p.y), kGreen));
    }
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    ASSERT_TRUE(stepUntil([&] { return director->getRunningScene() == b; }));
    draw();
    EXPECT_TRUE(at(32, 48, kBlue));
}

TEST_F(TransitionPictureTest, CrossFadeBlendsThePicturesOfBothScenes) {
    start(TransitionCrossFade::create(1.0f, b));
    Node* layer = director->getRunningScene()->getChildByTag(kTransitionFadeLayerTag);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    auto* outPicture = dynamic_cast<RenderTexture*>(layer->getChildren()->getObjectAtIndex(1));
    ASSERT_NE(outPicture, nullptr);
    ASSERT_TRUE(stepUntil([&] { return outPicture->getSprite()->getOpacity() <= 128; }));
    EXPECT_NEAR(outPicture->getSprite()->getOpacity(), 127.5, 1);
    draw();
    // Half of each: the red (and the green band) of the outgoing picture over the blue. The
    // window's alpha is blended as well (0.5 x 0.5 + 1 x 0.5); it shows nothing.
    EXPECT_TRUE(at(32, 30, {128, 0, 128, 191}, 3));
    EXPECT_TRUE(at(32, 90, {0, 128, 128, 191}, 3));
    runToEnd();
}

TEST_F(TransitionPictureTest, MoveInAndSlideInPlaceTheIncomingSceneAtTheEasedOffset) {
    // A quarter of the duration eased out at rate 2 is half the way.
    start(TransitionMoveInL::create(1.0f, b));
    ASSERT_TRUE(stepUntil([&] { return b->getPositionX() >= -32.0f - 1e-3f; }));
    EXPECT_NEAR(b->getPositionX(), -32.0f, 1e-3f);
    EXPECT_EQ(a->getPositionX(), 0.0f);
    draw();
    EXPECT_TRUE(at(30, 30, kBlue));
    EXPECT_TRUE(at(33, 30, kRed));
    EXPECT_TRUE(at(33, 90, kGreen));
    runToEnd();
}

TEST_F(TransitionPictureTest, SlideInMovesBothScenesEdgeToEdge) {
    start(TransitionSlideInL::create(1.0f, b));
    const float half = (kW - 0.5f) / 2;
    ASSERT_TRUE(stepUntil([&] { return b->getPositionX() >= -half - 1e-3f; }));
    EXPECT_NEAR(b->getPositionX(), -half, 1e-3f);
    EXPECT_NEAR(a->getPositionX(), half, 1e-3f);
    draw();
    EXPECT_TRUE(at(30, 30, kBlue));
    EXPECT_TRUE(at(33, 30, kRed));
    EXPECT_TRUE(at(63, 90, kGreen));
    runToEnd();
}

TEST_F(TransitionPictureTest, JumpZoomJumpsTheOutgoingSceneOffAndThenTheIncomingOneIn) {
    // The incoming scene already runs an action of its own, so the action manager steps it before
    // the outgoing scene.
    b->runAction(DelayTime::create(100));
    start(TransitionJumpZoom::create(1.0f, b));
    frame(kStep);  // starts the actions' clock
    // Elapsed eighths of the duration -> x of the outgoing and of the incoming scene: each jump
    // moves by one window to the left in a quarter, the incoming one after half the duration.
    struct Stop {
        int eighths;
        float outX, inX;
    };
    const Stop stops[] = {{2, 0, kW}, {3, -kW / 2.0f, kW}, {4, -kW, kW}, {5, -kW, kW / 2.0f}, {6, -kW, 0}};
    int eighths = 0;
    for (const Stop& stop : stops) {
        while (eighths < stop.eighths) {
            frame(kStep);
            ++eighths;
        }
        SCOPED_TRACE(stop.eighths);
        EXPECT_NEAR(a->getPositionX(), stop.outX, 1e-3f);
        EXPECT_NEAR(b->getPositionX(), stop.inX, 1e-3f);
    }
    EXPECT_NEAR(a->getScale(), 0.5f, 1e-4f);
    EXPECT_NEAR(b->getScale(), 0.5f, 1e-4f);  // grows back in the last quarter
    draw();
    EXPECT_TRUE(at(32, 48, kBlue));  // the incoming scene, half size, in the middle
    EXPECT_TRUE(at(4, 4, {0, 0, 0, 255}));
    runToEnd();
}

// Counts the tiles (8 x 8 points each) whose centre shows the incoming scene.
int blueTiles(vorta::test::HeadlessGL& gl) {
    std::vector<std::uint8_t> frame = gl.read();
    int count = 0;
    for (int y = 4; y < kH; y += 8)
        for (int x = 4; x < kW; x += 8) count += vorta::test::countPixelsNear(frame, kW, x, y, x + 1, y + 1, kBlue);
    return count;
}

TEST_F(TransitionPictureTest, TurnOffTilesTurnsOffHalfTheTwelveRowGridHalfWay) {
    start(TransitionTurnOffTiles::create(1.0f, b));
    frame(kStep);
    ASSERT_NE(a->getGrid(), nullptr);
    EXPECT_TRUE(a->getGrid()->getGridSize().equals(Size(8, 12)));
    int blue = 0;
    ASSERT_TRUE(stepUntil([&] {
        draw();
        blue = blueTiles(gl());
        return blue >= 48;
    }));
    EXPECT_EQ(blue, 48);  // of 96
    runToEnd();
}

TEST_F(TransitionPictureTest, GridTransitionsUseTheGridsOfTheirKind) {
    struct Case {
        const char* name;
        std::function<TransitionScene*()> make;
        // Which node carries the grid: the outgoing scene, the incoming one or the transition.
        std::function<Node*(TransitionScene*)> carrier;
        Size grid;
    };
    auto out = [this](TransitionScene*) -> Node* { return a; };
    auto in = [this](TransitionScene*) -> Node* { return b; };
    auto self = [](TransitionScene* t) -> Node* { return t; };
    const Case cases[] = {
        {"FadeTR", [this] { return TransitionFadeTR::create(1.0f, b); }, out, Size(8, 12)},
        {"FadeDown", [this] { return TransitionFadeDown::create(1.0f, b); }, out, Size(8, 12)},
        {"SplitCols", [this] { return TransitionSplitCols::create(1.0f, b); }, self, Size(3, 1)},
        {"SplitRows", [this] { return TransitionSplitRows::create(1.0f, b); }, self, Size(1, 3)},
        {"PageTurn, portrait", [this] { return TransitionPageTurn::create(1.0f, b, false); }, out, Size(12, 16)},
        {"PageTurn backwards", [this] { return TransitionPageTurn::create(1.0f, b, true); }, in, Size(12, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->replaceScene(a);
        frame();
        Retained<TransitionScene> t(c.make());
        start(t);
        frame(kStep);
        frame(kStep);
        Node* carrier = c.carrier(t);
        ASSERT_NE(carrier->getGrid(), nullptr);
        EXPECT_TRUE(carrier->getGrid()->isActive());
        EXPECT_TRUE(carrier->getGrid()->getGridSize().equals(c.grid));
        stepUntil([&] { return director->getRunningScene() == b; });
        EXPECT_FALSE(carrier->getGrid() && carrier->getGrid()->isActive());
    }
}

TEST_F(TransitionPictureTest, PageTurnBackwardsHidesTheIncomingPageUntilItsCurlStarts) {
    start(TransitionPageTurn::create(1.0f, b, true));
    EXPECT_FALSE(b->isVisible());
    draw();
    EXPECT_TRUE(at(32, 30, kRed));
    frame(kStep);
    EXPECT_TRUE(b->isVisible());
    runToEnd();
}

TEST_F(TransitionPictureTest, ProgressRevealsAtFiftyPercent) {
    struct Probe {
        int x, y;
        Rgba colour;
    };
    struct Case {
        const char* name;
        std::function<TransitionScene*()> make;
        std::vector<Probe> probes;
    };
    // The outgoing picture (red, green top band) is cut away over the live incoming scene (blue);
    // for InOut the incoming picture grows from the centre over the live outgoing scene.
    const Case cases[] = {
        {"RadialCCW: the right half left", [this] { return TransitionProgressRadialCCW::create(1.0f, b); },
         {{48, 30, kRed}, {48, 90, kGreen}, {16, 30, kBlue}, {16, 90, kBlue}}},
        {"RadialCW: the left half left", [this] { return TransitionProgressRadialCW::create(1.0f, b); },
         {{16, 30, kRed}, {16, 90, kGreen}, {48, 30, kBlue}, {48, 90, kBlue}}},
        {"Horizontal: the right half left", [this] { return TransitionProgressHorizontal::create(1.0f, b); },
         {{34, 30, kRed}, {34, 90, kGreen}, {29, 30, kBlue}, {29, 90, kBlue}}},
        {"Vertical: the bottom half left", [this] { return TransitionProgressVertical::create(1.0f, b); },
         {{32, 45, kRed}, {32, 50, kBlue}, {32, 90, kBlue}}},
        {"OutIn: a centre box of half the size left", [this] { return TransitionProgressOutIn::create(1.0f, b); },
         {{32, 48, kRed}, {20, 30, kRed}, {14, 48, kBlue}, {32, 20, kBlue}, {32, 90, kBlue}}},
        {"InOut: the incoming picture grown to half", [this] { return TransitionProgressInOut::create(1.0f, b); },
         {{32, 48, kBlue}, {44, 66, kBlue}, {14, 48, kRed}, {32, 20, kRed}, {32, 90, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->replaceScene(a);
        frame();
        start(c.make());
        auto* node = dynamic_cast<ProgressTimer*>(director->getRunningScene()->getChildByTag(kTransitionProgressNodeTag));
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(stepUntil([&] { return node->getPercentage() >= 49.99f && node->getPercentage() <= 50.01f; }));
        draw();
        for (const Probe& p : c.probes) EXPECT_TRUE(at(p.x, p.y, p.colour)) << "at " << p.x << ", " << p.y;
        stepUntil([&] { return director->getRunningScene() == b; });
    }
}

}  // namespace
