// The interval clock, Speed and Follow.
#include <gtest/gtest.h>

#include <cfloat>

#include "tessera/actions/ActionManager.h"
#include "tessera/actions/Follow.h"
#include "tessera/actions/Speed.h"
#include "tessera/base/Retained.h"
#include "tessera/director/Director.h"
#include "tests/support/HeadlessGL.h"
#include "tests/tessera/actions/ActionProbes.h"

using namespace tessera;
using actions_test::Log;
using actions_test::ProbeInterval;

namespace {

// Steps a probe through each row's times and checks, after every step, the update it received and
// whether it is done.
TEST(IntervalClock, StepsTurnIntoNormalisedUpdates) {
    vorta::test::ScopedAutoreleasePool pool;
    struct Case {
        const char* name;
        float duration;
        std::vector<float> dts;
        std::vector<float> times;  // the update each step applies
        std::vector<bool> done;    // isDone after each step
    };
    // The first step only starts the clock, so each row of times opens with 0 whatever its first
    // dt. In the quarters row the 0.1 is dropped and four steps of 0.25 then reach 1. A zero
    // duration is not done at elapsed 0, but 0.01 is far past epsilon and the update is capped at
    // 1.
    const Case cases[] = {
        {"zero duration becomes epsilon", 0.0f, {0.5f, 0.01f}, {0.0f, 1.0f}, {false, true}},
        {"negative duration is kept", -1.0f, {0.5f, 0.01f}, {0.0f, 1.0f}, {true, true}},
        {"a huge first step is discarded", 1.0f, {5.0f, 0.25f}, {0.0f, 0.25f}, {false, false}},
        {"quarters", 1.0f, {0.1f, 0.25f, 0.25f, 0.25f, 0.25f}, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f},
         {false, false, false, false, true}},
    };
    Node* node = Node::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        ProbeInterval* probe = ProbeInterval::create(&log, "p", c.duration);
        EXPECT_EQ(probe->getDuration(), c.duration == 0.0f ? FLT_EPSILON : c.duration);
        probe->startWithTarget(node);
        // An elapsed time of 0 is already past a negative duration.
        if (c.duration < 0) {
            EXPECT_TRUE(probe->isDone());  // before any step
        }
        for (size_t i = 0; i < c.dts.size(); ++i) {
            probe->step(c.dts[i]);
            EXPECT_FLOAT_EQ(probe->lastTime, c.times[i]) << "step " << i;
            EXPECT_EQ(probe->isDone(), c.done[i]) << "step " << i;
        }
    }
    pool.drain();
}

TEST(SpeedAction, ScalesTheInnerClockAndKeepsItsFactorWhenReversed) {
    vorta::test::ScopedAutoreleasePool pool;
    Retained<ActionManager> manager = adoptRetained(new ActionManager());
    Node* node = Node::create();
    Log log;
    // One second of inner time at twice the speed lasts half a second of updates.
    Speed* fast = Speed::create(ProbeInterval::create(&log, "p", 1.0f), 2.0f);
    manager->addAction(fast, node, false);
    manager->update(0.0f);  // the discarded first tick
    // 0.25 s counts as 0.5 s for the inner action, so it is still running.
    manager->update(0.25f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    manager->update(0.25f);  // 0.5 s of steps: done
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    // Shows that finishing also stopped the inner action, not just the Speed round it.
    EXPECT_EQ(log.back(), "p.stop");

    // A factor of 0 turns every step into 0, so even 100 seconds of updates never use up the inner
    // second.
    Speed* still = Speed::create(ProbeInterval::create(&log, "q", 1.0f), 0.0f);
    manager->addAction(still, node, false);
    for (int i = 0; i < 100; ++i) manager->update(1.0f);
    EXPECT_FALSE(still->isDone());

    // The action has finished and left the manager by now; it can still be used because the pool
    // is not drained before the end.
    Speed* reversed = fast->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getSpeed(), 2.0f);
    Speed* copy = fast->clone();
    EXPECT_EQ(copy->getSpeed(), 2.0f);
    // The copy needs an inner action of its own, or both would advance the same clock.
    EXPECT_NE(copy->getInnerAction(), fast->getInnerAction());
    manager.reset();
    pool.drain();
}

// Gives each test a running layer with the hero as its child, in a design resolution of 640 x 960.
// The expected positions below follow from that size, whose centre is (320, 480).
class FollowTest : public vorta::test::HeadlessGLTest {
protected:
    vorta::test::ScopedAutoreleasePool pool;
    void SetUp() override {
        HeadlessGLTest::SetUp();
        director = Director::getInstance();
        director->onDesignResolutionChanged(Size(640, 960));
        layer = Node::create();
        hero = Node::create();
        layer->addChild(hero);
        layer->onEnter();
    }
    void TearDown() override {
        // The layer leaves and is released before the pool is drained, and the GL side goes last.
        layer->onExit();
        layer.reset();
        pool.drain();
        HeadlessGLTest::TearDown();
    }

    // Steps a Follow over the world rectangle with the hero at `heroAt`; the layer's position.
    Point follow(const Rect& world, const Point& heroAt) {
        Follow* follow = Follow::create(hero, world);
        follow->startWithTarget(layer);
        hero->setPosition(heroAt);
        // A start that no moving case expects, so a Follow that leaves the layer alone can be told
        // from one that moves it to (0, 0).
        layer->setPosition(Point(-1, -1));
        follow->step(1.0f / 60);
        return layer->getPosition();
    }

    Director* director = nullptr;
    Retained<Node> layer;
    // Not retained here: the layer holds it as a child, so it must not be used once the layer is
    // gone.
    Node* hero = nullptr;
};

TEST_F(FollowTest, CentresTheFollowedNodeWithinTheWorldBoundary) {
    struct Case {
        const char* name;
        Rect world;
        Point hero;
        Point layer;
    };
    // Centring puts the layer at (320, 480) minus the hero: (100, 50) gives (220, 430). In the
    // 2000 wide world x stays between 640 - 2000 = -1360 and 0, so a hero at 1900 (-1580) stops at
    // -1360, one at 10 (310) at 0, and one at 1000 gives -680 unclamped. The world is lower than
    // the window, so y is (960 - 600) / 2 = 180 wherever the hero stands.
    const Case cases[] = {
        {"no boundary: always centred", Rect::ZERO, Point(100, 50), Point(220, 430)},
        {"world of the window's size: fully covered, never moved", Rect(0, 0, 640, 960), Point(100, 50), Point(-1, -1)},
        {"wide, low world: x clamped to [-1360, 0]", Rect(0, 0, 2000, 600), Point(1900, 50), Point(-1360, 180)},
        {"wide, low world: left edge", Rect(0, 0, 2000, 600), Point(10, 500), Point(0, 180)},
        {"wide, low world: inside", Rect(0, 0, 2000, 600), Point(1000, 500), Point(-680, 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point at = follow(c.world, c.hero);
        EXPECT_FLOAT_EQ(at.x, c.layer.x);
        EXPECT_FLOAT_EQ(at.y, c.layer.y);
    }
}

TEST_F(FollowTest, EndsWhenTheFollowedNodeStopsRunningAndReversesToACopy) {
    Follow* follow = Follow::create(hero, Rect(0, 0, 2000, 600));
    EXPECT_TRUE(follow->isBoundarySet());
    EXPECT_FALSE(follow->isDone());
    Follow* copy = follow->reverse();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, follow);
    EXPECT_TRUE(copy->isBoundarySet());
    // Leaving the scene stops the hero, which is what ends the Follow; no step is needed for it.
    hero->onExit();
    EXPECT_TRUE(follow->isDone());
    // Puts the hero back in the running state, so that the layer's onExit in TearDown finds it as
    // SetUp left it.
    hero->onEnter();
}

}  // namespace
