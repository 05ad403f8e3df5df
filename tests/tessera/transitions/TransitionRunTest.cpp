// Every scene transition run to its end inside the director between two scenes: the events of
// both scenes in order, one switch at the end of the duration, nothing left behind, the outgoing
// scene let go; the tile grids; and the transitions whose pictures cannot be taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "tessera/base/Array.h"
#include "tessera/config/Camera.h"
#include "tessera/effects/GridBase.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/transitions/TransitionFade.h"
#include "tessera/transitions/TransitionFlip.h"
#include "tessera/transitions/TransitionMoveIn.h"
#include "tessera/transitions/TransitionPageTurn.h"
#include "tessera/transitions/TransitionProgress.h"
#include "tessera/transitions/TransitionSlideIn.h"
#include "tessera/transitions/TransitionSplit.h"
#include "tessera/transitions/TransitionTiles.h"
#include "tessera/transitions/TransitionZoom.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using scene_test::Log;
using scene_test::make;
using scene_test::RecordingScene;

namespace {

using Maker = std::function<TransitionScene*(float, Scene*)>;

// One row of a table of transitions to try. The maker takes the duration and the incoming scene,
// so a test can build a fresh transition for each run; a transition object itself could not be
// shared between runs.
struct TransitionCase {
    const char* name;
    Maker make;
    // Compared with isInSceneOnTop() straight after creation, so the draw order has to be settled
    // before the transition is entered. The test without pictures reuses this struct but does not
    // look at the flag.
    bool inSceneOnTop;
};

// Calls create with just the duration and the scene, so a class that also takes an orientation or
// a colour picks its own default. Cases that need a third argument write their own lambda.
template <class T>
Maker maker() {
    return [](float d, Scene* s) -> TransitionScene* { return T::create(d, s); };
}

// Every transition class, with the draw order it chooses.
// clang-format off
const TransitionCase kTransitions[] = {
    {"RotoZoom", maker<TransitionRotoZoom>(), true},
    {"JumpZoom", maker<TransitionJumpZoom>(), true},
    {"MoveInL", maker<TransitionMoveInL>(), true},
    {"MoveInR", maker<TransitionMoveInR>(), true},
    {"MoveInT", maker<TransitionMoveInT>(), true},
    {"MoveInB", maker<TransitionMoveInB>(), true},
    {"SlideInL", maker<TransitionSlideInL>(), false},
    {"SlideInR", maker<TransitionSlideInR>(), true},
    {"SlideInT", maker<TransitionSlideInT>(), false},
    {"SlideInB", maker<TransitionSlideInB>(), true},
    {"ShrinkGrow", maker<TransitionShrinkGrow>(), true},
    {"FlipX", maker<TransitionFlipX>(), true},
    {"FlipY", maker<TransitionFlipY>(), true},
    {"FlipAngular", maker<TransitionFlipAngular>(), true},
    {"FlipX other way", [](float d, Scene* s) -> TransitionScene* { return TransitionFlipX::create(d, s, 0); }, true},
    {"ZoomFlipX", maker<TransitionZoomFlipX>(), true},
    {"ZoomFlipY", maker<TransitionZoomFlipY>(), true},
    {"ZoomFlipAngular", maker<TransitionZoomFlipAngular>(), true},
    {"ZoomFlipY other way", [](float d, Scene* s) -> TransitionScene* { return TransitionZoomFlipY::create(d, s, 1); }, true},
    {"Fade", maker<TransitionFade>(), true},
    {"Fade red", [](float d, Scene* s) -> TransitionScene* { return TransitionFade::create(d, s, Color3B(255, 0, 0)); }, true},
    {"CrossFade", maker<TransitionCrossFade>(), true},
    {"TurnOffTiles", maker<TransitionTurnOffTiles>(), false},
    {"SplitCols", maker<TransitionSplitCols>(), true},
    {"SplitRows", maker<TransitionSplitRows>(), true},
    {"FadeTR", maker<TransitionFadeTR>(), false},
    {"FadeBL", maker<TransitionFadeBL>(), false},
    {"FadeUp", maker<TransitionFadeUp>(), false},
    {"FadeDown", maker<TransitionFadeDown>(), false},
    {"PageTurn", [](float d, Scene* s) -> TransitionScene* { return TransitionPageTurn::create(d, s, false); }, false},
    {"PageTurn backwards", [](float d, Scene* s) -> TransitionScene* { return TransitionPageTurn::create(d, s, true); }, true},
    {"Progress (plain)", maker<TransitionProgress>(), false},
    {"ProgressRadialCCW", maker<TransitionProgressRadialCCW>(), false},
    {"ProgressRadialCW", maker<TransitionProgressRadialCW>(), false},
    {"ProgressHorizontal", maker<TransitionProgressHorizontal>(), false},
    {"ProgressVertical", maker<TransitionProgressVertical>(), false},
    {"ProgressInOut", maker<TransitionProgressInOut>(), false},
    {"ProgressOutIn", maker<TransitionProgressOutIn>(), false},
};
// clang-format on

// A small portrait window, one pixel a point: the runs need no detail, only the hand-over.
class TransitionRunTest : public sprite_test::SpriteFixture {
protected:
    int frameWidth() const override { return 64; }
    int frameHeight() const override { return 96; }
    void SetUp() override {
        SpriteFixture::SetUp();
        // Has to match frameWidth() and frameHeight(), or a point would no longer be one pixel.
        director->onDesignResolutionChanged(Size(64, 96));
    }
    // A node may keep its grid object after an effect; what counts is that the grid is no longer
    // active. A node that never had one passes too.
    bool noActiveGrid(Node* node) { return !node->getGrid() || !node->getGrid()->isActive(); }
    // The life-cycle events of the two scenes, without their drawing.
    Log sceneEvents() const {
        // Both scenes write to the one log, so the order between them is kept. The draw entries
        // depend on how many frames were run and would make an exact comparison impossible.
        Log events;
        for (const std::string& entry : log)
            if (entry.find(".draw") == std::string::npos) events.push_back(entry);
        return events;
    }
};

// Each case runs twice, first replacing the outgoing scene and then pushed over it. All runs share
// one director, so whatever one leaves behind on the stack, in the touch dispatcher or in the log
// would show up in the next.
TEST_F(TransitionRunTest, EveryTransitionRunsToItsEndReplacedOrPushed) {
    const float d = 0.5f;
    const double step = 0.05;
    director->runWithScene(Scene::create());
    frame();
    for (const TransitionCase& c : kTransitions) {
        for (bool pushed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pushed ? ", pushed" : ", replaced"));
            // Held here so that the scene can still be examined after the director and the
            // transition have dropped it; the retain counts below include this reference.
            Retained<RecordingScene> a(make<RecordingScene>(&log, "A"));
            director->replaceScene(a);
            frame();
            // Set on before every run, so that finding it off after the first frame and on again
            // at the end is the work of the transition.
            director->getTouchDispatcher()->setDispatchEvents(true);
            RecordingScene* b = make<RecordingScene>(&log, "B");
            Retained<TransitionScene> t(c.make(d, b));
            ASSERT_TRUE(t);
            EXPECT_EQ(t->isInSceneOnTop(), c.inSceneOnTop);
            // Drops the events of A being entered, leaving only those of the hand-over.
            log.clear();
            if (pushed) {
                director->pushScene(t);
            } else {
                director->replaceScene(t);
            }
            frame(step);
            // Both scenes are live during the transition: A has been told that it is leaving but
            // has not exited, and B has entered but has not been told that the transition is
            // finished.
            EXPECT_EQ(sceneEvents(), (Log{"A.onExitTransitionDidStart", "B.onEnter"}));
            EXPECT_FALSE(director->getTouchDispatcher()->isDispatchingEvents());

            // Ends once its duration has passed, within the few frames the switch takes.
            double elapsed = 0;
            // The first frame, which entered the transition, is not counted. The limit of twice
            // the duration keeps a transition that never ends from hanging the test; the assertion
            // after the loop then fails.
            while (director->getRunningScene() != b && elapsed < 2 * d) {
                frame(step);
                elapsed += step;
            }
            ASSERT_EQ(director->getRunningScene(), b);
            // Ten steps of 0.05 add up to slightly less than 0.5 in floating point, which the
            // small tolerance absorbs; nine steps, 0.45, would be too early. The upper bound of
            // about 0.75 leaves room for the frame that starts the actions and for the switch
            // itself.
            EXPECT_GE(elapsed, d - 1e-4);
            EXPECT_LE(elapsed, d + 5 * step);
            // Two frames past the switch, so that a late or repeated event would still be caught
            // by the exact comparisons below.
            frame(step);
            frame(step);
            if (pushed) {
                // A pushed-over scene exits but gets no cleanup, because it stays on the stack to
                // be returned to. The stack then holds A and B, with no entry left for the
                // transition.
                EXPECT_EQ(sceneEvents(), (Log{"A.onExitTransitionDidStart", "B.onEnter", "A.onExit",
                                              "B.onEnterTransitionDidFinish"}));
                EXPECT_EQ(director->getScenesStack()->count(), 2u);
            } else {
                // A replaced scene is cleaned up, after B has been told that the transition
                // finished, and only B stays on the stack.
                EXPECT_EQ(sceneEvents(), (Log{"A.onExitTransitionDidStart", "B.onEnter", "A.onExit",
                                              "B.onEnterTransitionDidFinish", "A.cleanup"}));
                EXPECT_EQ(director->getScenesStack()->count(), 1u);
            }
            EXPECT_EQ(t->retainCount(), 1u);  // only ours: the director let it go
            EXPECT_EQ(t->getChildrenCount(), 0u);
            EXPECT_TRUE(noActiveGrid(t) && noActiveGrid(a) && noActiveGrid(b));
            EXPECT_TRUE(director->getTouchDispatcher()->isDispatchingEvents());
            // Transitions hide, move, scale and turn the scenes while they run. A must be visible
            // again in case it is popped back to, and B must stand exactly at its neutral place.
            EXPECT_TRUE(a->isVisible());
            EXPECT_TRUE(b->isVisible());
            EXPECT_FALSE(a->isRunning());
            EXPECT_EQ(b->getPosition(), Point::ZERO);
            EXPECT_EQ(b->getScale(), 1.0f);
            EXPECT_EQ(b->getRotation(), 0.0f);
            // The transition lets the outgoing scene go: only the stack of a push keeps it.
            t = nullptr;
            // The transition had to be released first, since it holds the outgoing scene too. What
            // remains is our own reference, plus the one of the stack after a push.
            EXPECT_EQ(a->retainCount(), pushed ? 2u : 1u);
            // Takes B off again so that the stack is back to one scene; otherwise the next
            // replaced run would count two.
            if (pushed) {
                director->popScene();
                frame(step);
            }
            log.clear();
        }
    }
}

TEST_F(TransitionRunTest, FlipsTakeTheirDefaultOrientation) {
    director->runWithScene(Scene::create());
    frame();
    struct Case {
        const char* name;
        TransitionSceneOriented* transition;
        int orientation;
    };
    // The horizontal and angular flips default to 1 and the vertical ones to 0. The 7 in the last
    // row shows that a given orientation is stored as it is, without a range check.
    const Case cases[] = {
        {"FlipX", TransitionFlipX::create(1, Scene::create()), 1},
        {"FlipY", TransitionFlipY::create(1, Scene::create()), 0},
        {"FlipAngular", TransitionFlipAngular::create(1, Scene::create()), 1},
        {"ZoomFlipX", TransitionZoomFlipX::create(1, Scene::create()), 1},
        {"ZoomFlipY", TransitionZoomFlipY::create(1, Scene::create()), 0},
        {"ZoomFlipAngular", TransitionZoomFlipAngular::create(1, Scene::create()), 1},
        {"FlipX given", TransitionFlipX::create(1, Scene::create(), 7), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.transition, nullptr);
        EXPECT_EQ(c.transition->getOrientation(), c.orientation);
    }
    // Refused like the base when the incoming scene is missing.
    vorta::test::ScopedLogCapture capture;
    // These go through the creators with an extra argument, which must also return null and not a
    // half-made transition.
    EXPECT_EQ(TransitionFlipX::create(1, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(1, nullptr, Color3B(255, 0, 0)), nullptr);
    EXPECT_EQ(TransitionPageTurn::create(1, nullptr, true), nullptr);
}

// The eye of a scene's camera as a direction from its centre.
std::array<float, 3> eyeDirection(Scene* scene) {
    float ex, ey, ez, cx, cy, cz;
    scene->getCamera()->getEyeXYZ(&ex, &ey, &ez);
    scene->getCamera()->getCenterXYZ(&cx, &cy, &cz);
    // Dividing by the length leaves only the direction, so the distance of the eye does not matter
    // to the comparison. The eye must not coincide with the centre, or this divides by zero.
    const float x = ex - cx, y = ey - cy, z = ez - cz, r = std::sqrt(x * x + y * y + z * z);
    return {x / r, y / r, z / r};
}

// The direction at zenith `z` and azimuth `x` (degrees), as the flips' orbits place the eye.
std::array<float, 3> orbitDirection(float z, float x) {
    // Zenith 0 is straight in front, (0, 0, 1), whatever the azimuth. Zenith 45 with azimuth 0
    // gives about (0.707, 0, 0.707), and with azimuth 90 about (0, 0.707, 0.707). A zenith of 315
    // is the same as -45.
    const float rz = z * 3.14159265f / 180, rx = x * 3.14159265f / 180;
    return {std::sin(rz) * std::cos(rx), std::sin(rz) * std::sin(rx), std::cos(rz)};
}

TEST_F(TransitionRunTest, FlipsTurnEachSceneAQuarterTheWayTheOrientationSays) {
    struct Case {
        const char* name;
        Maker make;
        // Half-way through each scene's turn: the outgoing camera's zenith, the incoming one's, and
        // the tilt (azimuth) of each.
        float outZenith, inZenith, outTilt, inTilt;
    };
    // With orientation 1 the outgoing eye passes 45 on its way from 0 to 90 and the incoming one
    // 315 on its way from 270 to 360; orientation 0 mirrors both. The angular flip tilts the two
    // scenes in opposite senses.
    const Case cases[] = {
        {"FlipX", maker<TransitionFlipX>(), 45, 315, 0, 0},
        {"FlipX, orientation 0", [](float d, Scene* s) -> TransitionScene* { return TransitionFlipX::create(d, s, 0); },
         -45, 45, 0, 0},
        {"FlipY", maker<TransitionFlipY>(), 45, 315, 90, 90},
        {"FlipAngular", maker<TransitionFlipAngular>(), 45, 315, 45, -45},
        {"ZoomFlipY, orientation 1",
         [](float d, Scene* s) -> TransitionScene* { return TransitionZoomFlipY::create(d, s, 1); }, -45, 45, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* a = Scene::create();
        director->replaceScene(a);
        frame();
        Scene* b = Scene::create();
        director->replaceScene(c.make(1.0f, b));
        // This frame enters the transition and the next only starts the clock, so neither adds to
        // the elapsed time. Steps of 1/8 are exact in binary and add up without rounding.
        frame(0.125);
        frame(0.125);  // the actions' clock starts
        frame(0.125);
        frame(0.125);  // a quarter of the duration: half the outgoing turn
        std::array<float, 3> got = eyeDirection(a), expected = orbitDirection(c.outZenith, c.outTilt);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-3f) << "outgoing, axis " << i;
        // Each scene is shown only during its own half, so the incoming one is still hidden here.
        EXPECT_FALSE(b->isVisible());
        for (int i = 0; i < 4; ++i) frame(0.125);  // three quarters: half the incoming turn
        got = eyeDirection(b);
        expected = orbitDirection(c.inZenith, c.inTilt);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-3f) << "incoming, axis " << i;
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(a->isVisible());
        // Two frames complete the duration and the other four leave room for the switch. Finishing
        // matters, as the next case replaces the running scene.
        for (int i = 0; i < 6 && director->getRunningScene() != b; ++i) frame(0.125);
        EXPECT_EQ(director->getRunningScene(), b);
    }
}

TEST_F(TransitionRunTest, TileGridsKeepTwelveRowsOfRoughlySquareTiles) {
    struct Case {
        Size window;
        Size grid;
    };
    // The columns are 12 x width / height: 640 x 960 gives 8 and 480 x 320 gives 18. For 640 x
    // 1136 rounding would give 7; truncating to 6 makes the tiles a little wider than high.
    const Case cases[] = {
        {Size(640, 960), Size(8, 12)},
        {Size(480, 320), Size(18, 12)},
        {Size(640, 1136), Size(6, 12)},  // 6.76 columns, truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + " x " + std::to_string(c.window.height));
        EXPECT_TRUE(transitionTileGrid(c.window).equals(c.grid));
    }
}

// A window too small for a render texture: the transitions that work from pictures go straight to
// the incoming scene instead of drawing nothing and never ending.
TEST_F(TransitionRunTest, WithoutPicturesTheCrossFadeAndTheRevealsEndAtOnce) {
    // Replaces the design size from SetUp, and has to come before the transitions are started.
    director->onDesignResolutionChanged(Size(0.5f, 0.5f));
    const TransitionCase cases[] = {
        {"CrossFade", maker<TransitionCrossFade>(), true},
        {"ProgressRadialCW", maker<TransitionProgressRadialCW>(), false},
        {"ProgressInOut", maker<TransitionProgressInOut>(), false},
    };
    director->runWithScene(Scene::create());
    frame();
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that the message of one transition cannot satisfy the
        // check of the next.
        vorta::test::ScopedLogCapture capture;
        RecordingScene* b = make<RecordingScene>(&log, "B");
        director->replaceScene(c.make(10.0f, b));
        // With a duration of ten seconds, an ordinary finish within five frames would take frames
        // of two seconds each, so arriving at B here means that the transition was cut short.
        for (int i = 0; i < 5 && director->getRunningScene() != b; ++i) frame();
        EXPECT_EQ(director->getRunningScene(), b);
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(capture.contains("the transition ends at once"));
    }
}

}  // namespace
