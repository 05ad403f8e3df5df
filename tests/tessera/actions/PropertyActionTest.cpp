// The property actions on real nodes: angles, positions (and how position actions add up), skew,
// scale, blinking, opacity and colour, their clones and reverses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>
#include <vector>

#include "tessera/actions/BezierBy.h"
#include "tessera/actions/BezierTo.h"
#include "tessera/actions/Blink.h"
#include "tessera/actions/EaseBack.h"
#include "tessera/actions/FadeIn.h"
#include "tessera/actions/FadeOut.h"
#include "tessera/actions/FadeTo.h"
#include "tessera/actions/JumpBy.h"
#include "tessera/actions/JumpTo.h"
#include "tessera/actions/MoveBy.h"
#include "tessera/actions/MoveTo.h"
#include "tessera/actions/RepeatForever.h"
#include "tessera/actions/RotateBy.h"
#include "tessera/actions/RotateTo.h"
#include "tessera/actions/ScaleBy.h"
#include "tessera/actions/ScaleTo.h"
#include "tessera/actions/SkewBy.h"
#include "tessera/actions/SkewTo.h"
#include "tessera/actions/TintBy.h"
#include "tessera/actions/TintTo.h"
#include "tessera/scene/NodeRGBA.h"
#include "tests/tessera/actions/NodeFixture.h"

using namespace tessera;

namespace {

// Adds a node with colour and opacity beside the plain one. Tests drive actions in two ways:
// apply() starts an action and hands it fractions of its duration without ever calling stop(),
// while the manager takes seconds, ends the action and removes it.
class PropertyActionTest : public actions_test::NodeFixture {
protected:
    void SetUp() override {
        NodeFixture::SetUp();
        colored = NodeRGBA::create();
    }
    void TearDown() override {
        // Let go before the base TearDown, which ends by draining the pool, so that the fixture no
        // longer holds the node by then.
        colored.reset();
        NodeFixture::TearDown();
    }

    Retained<NodeRGBA> colored;
};

// The start is reduced by fmod to within one turn, and the difference to the target is brought
// within half a turn by adding or taking 360. The end angle is not normalised: 370 and -350 both
// stand for the requested 10.
TEST_F(PropertyActionTest, RotateToTurnsTheShortWay) {
    struct Case {
        // The angles expected at t = 0.5 and at t = 1; both axes share them.
        float start, to, half, end;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 360.0f, 370.0f},     // -340 raised to 20: forward across 360
        {-350.0f, 10.0f, -350.0f, -350.0f},  // fmod keeps the sign: 360 lowered to 0, no turn
        {10.0f, 350.0f, 0.0f, -10.0f},       // 340 lowered to -20
        {720.0f, 90.0f, 45.0f, 90.0f},       // start reduced to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        node->setRotation(c.start);
        RotateTo* rotate = RotateTo::create(1.0f, c.to);
        apply(rotate, node, {0.5f});
        EXPECT_FLOAT_EQ(node->getRotationX(), c.half);
        EXPECT_FLOAT_EQ(node->getRotationY(), c.half);
        // Continues the same run: the action is not started again, so the start angle and the turn
        // stay those taken by apply().
        rotate->update(1.0f);
        EXPECT_FLOAT_EQ(node->getRotationX(), c.end);
        EXPECT_FLOAT_EQ(node->getRotationY(), c.end);
    }
    // Separate X and Y destinations, and RotateBy from where the node is.
    node->setRotation(0.0f);
    apply(RotateTo::create(1.0f, 90.0f, -90.0f), node, {1.0f});
    EXPECT_FLOAT_EQ(node->getRotationX(), 90.0f);
    EXPECT_FLOAT_EQ(node->getRotationY(), -90.0f);
    // Half of 400 is added to each axis: 90 + 200 = 290 and -90 + 200 = 110. A relative turn is
    // not shortened, so it may pass a full circle.
    apply(RotateBy::create(1.0f, 400.0f), node, {0.5f});
    EXPECT_FLOAT_EQ(node->getRotationX(), 290.0f);
    EXPECT_FLOAT_EQ(node->getRotationY(), 110.0f);
}

TEST_F(PropertyActionTest, SkewToReducesSkewXModulo180AndSkewYModulo360) {
    node->setSkewX(190.0f);
    node->setSkewY(190.0f);
    // X starts at 190 mod 180 = 10 and has -10 to go. Y stays 190 under modulo 360; its -190 is
    // more than half a turn, so it goes up by 170 and ends at 360, which equals 0.
    SkewTo* skew = SkewTo::create(1.0f, 0.0f, 0.0f);
    apply(skew, node, {0.0f});
    EXPECT_FLOAT_EQ(node->getSkewX(), 10.0f);  // jumps to 10 first
    EXPECT_FLOAT_EQ(node->getSkewY(), 190.0f);
    skew->update(1.0f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 0.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), 360.0f);  // -190 raised to 170

    node->setSkewX(30.0f);
    node->setSkewY(-20.0f);
    // Plain addition: 30 + 15 = 45 and -20 + 400 = 380.
    apply(SkewBy::create(1.0f, 15.0f, 400.0f), node, {1.0f});
    EXPECT_FLOAT_EQ(node->getSkewX(), 45.0f);
    EXPECT_FLOAT_EQ(node->getSkewY(), 380.0f);  // a relative skew is not bounded
}

TEST_F(PropertyActionTest, PositionActionsAddUpAndKeepMovesMadeByHand) {
    // With false as the last argument the actions run at once, although this node never enters.
    manager->addAction(MoveBy::create(1.0f, Point(100.0f, 0.0f)), node, false);
    manager->addAction(MoveBy::create(1.0f, Point(0.0f, 50.0f)), node, false);
    // A frame of no time comes first, so that the two halves after it make up exactly the one
    // second.
    manager->update(0.0f);
    manager->update(0.5f);
    // Each move adds only its own share, (50, 0) and (0, 25), and neither overwrites the other.
    EXPECT_EQ(node->getPosition(), Point(50.0f, 25.0f));
    node->setPosition(Point(60.0f, 35.0f));  // by hand, in the middle
    manager->update(0.5f);
    // The full moves give (100, 50), and the (10, 10) added by hand is kept on top. An action that
    // wrote start plus delta without looking at the node would lose it.
    EXPECT_EQ(node->getPosition(), Point(110.0f, 60.0f));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);

    // MoveTo takes its delta at start; its reverse before any start is a move by (0, 0).
    MoveTo* moveTo = MoveTo::create(1.0f, Point(10.0f, 10.0f));
    // Taken before moveTo has run, so there is no distance to undo yet and the node stays put.
    MoveBy* never = moveTo->reverse();
    apply(never, node, {1.0f});
    EXPECT_EQ(node->getPosition(), Point(110.0f, 60.0f));
    apply(moveTo, node, {0.5f, 1.0f});
    EXPECT_EQ(node->getPosition(), Point(10.0f, 10.0f));
    // Now the start has fixed the delta at (-100, -50), so the reverse adds (100, 50) and returns
    // to (110, 60).
    apply(moveTo->reverse(), node, {1.0f});
    EXPECT_EQ(node->getPosition(), Point(110.0f, 60.0f));
    MoveTo* copy = moveTo->clone();
    // The clone carries the destination, not the delta of the earlier run.
    apply(copy, node, {1.0f});
    EXPECT_EQ(node->getPosition(), Point(10.0f, 10.0f));
}

TEST_F(PropertyActionTest, JumpByHeights) {
    struct Case {
        int jumps;
        float t;
        Point expected;
    };
    // A jump peaks in its middle. With two jumps, t = 0.25 is the middle of the first: 20 * 0.25 +
    // 40 = 45. At 0.75 it is the middle of the second: 15 + 40 = 55. A single jump peaks at 0.5:
    // 10 + 40 = 50.
    const Case cases[] = {
        {2, 0.25f, Point(25.0f, 45.0f)},  // on top of the path: height 40 over the path's 5
        {2, 0.5f, Point(50.0f, 10.0f)},   // back on the path
        {2, 0.75f, Point(75.0f, 55.0f)},
        {2, 1.0f, Point(100.0f, 20.0f)},
        {0, 0.25f, Point(25.0f, 5.0f)},  // no jumps: a straight line
        {1, 0.5f, Point(50.0f, 50.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at " << c.t);
        // Back to the origin for each row, since the jump is relative to where the node stands.
        node->setPosition(Point());
        apply(JumpBy::create(1.0f, Point(100.0f, 20.0f), 40.0f, c.jumps), node, {c.t});
        EXPECT_FLOAT_EQ(node->getPositionX(), c.expected.x);
        EXPECT_FLOAT_EQ(node->getPositionY(), c.expected.y);
    }

    // A negative count is refused by the initialisation, but create hands the (inert) action out.
    JumpBy* refused = JumpBy::create(1.0f, Point(100.0f, 20.0f), 40.0f, -1);
    ASSERT_NE(refused, nullptr);
    node->setPosition(Point(5.0f, 5.0f));
    // Callers get a usable pointer and cannot tell the refusal from it, so starting and updating
    // must leave the node where it is.
    apply(refused, node, {0.5f, 1.0f});
    EXPECT_EQ(node->getPosition(), Point(5.0f, 5.0f));
}

TEST_F(PropertyActionTest, JumpToInARepeatJumpsToTheSamePlaceEveryCycle) {
    node->setPosition(Point(0.0f, 0.0f));
    // Each cycle starts the JumpTo again, and it works out its distance from the node's position
    // at that moment. The second cycle starts on the destination, so its distance is 0; a distance
    // kept from the first cycle would carry the node on to x = 200.
    manager->addAction(RepeatForever::create(JumpTo::create(1.0f, Point(100.0f, 0.0f), 10.0f, 1)), node, false);
    manager->update(0.0f);
    manager->update(1.0f);
    EXPECT_EQ(node->getPosition(), Point(100.0f, 0.0f));
    manager->update(0.5f);
    // Half way through the second cycle only the height of 10 is left.
    EXPECT_EQ(node->getPosition(), Point(100.0f, 10.0f));  // a jump on the spot
    manager->update(0.5f);
    EXPECT_EQ(node->getPosition(), Point(100.0f, 0.0f));
}

TEST_F(PropertyActionTest, BezierActionsLandOnTheirEndPoint) {
    // The end point comes first, then the two control points. BezierBy reads all three as offsets
    // from the node's start, BezierTo as positions.
    const BezierConfig config{Point(100.0f, 50.0f), Point(30.0f, 80.0f), Point(70.0f, -20.0f)};
    node->setPosition(Point(10.0f, 20.0f));
    BezierBy* by = BezierBy::create(1.0f, config);
    apply(by, node, {0.5f});
    // B(0, c1, c2, e, 0.5) = 3/8 c1 + 3/8 c2 + 1/8 e
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f + 0.375f * 30.0f + 0.375f * 70.0f + 0.125f * 100.0f);
    // In numbers, x is 10 + 11.25 + 26.25 + 12.5 = 60 and y is 20 + 30 - 7.5 + 6.25 = 48.75.
    EXPECT_FLOAT_EQ(node->getPositionY(), 20.0f + 0.375f * 80.0f - 0.375f * 20.0f + 0.125f * 50.0f);
    by->update(1.0f);
    EXPECT_EQ(node->getPosition(), Point(110.0f, 70.0f));

    // The reverse travels the same curve back to the start.
    BezierBy* back = by->reverse();
    // The midpoint of a curve is the same from both ends. Seen from x = 110 the offsets are -30,
    // -70 and -100, and 110 - 11.25 - 26.25 - 12.5 is 60 again.
    apply(back, node, {0.5f});
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f + 0.375f * 30.0f + 0.375f * 70.0f + 0.125f * 100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20.0f + 0.375f * 80.0f - 0.375f * 20.0f + 0.125f * 50.0f);
    back->update(1.0f);
    EXPECT_EQ(node->getPosition(), Point(10.0f, 20.0f));

    // BezierTo works in absolute points from wherever the node is.
    node->setPosition(Point(-40.0f, 7.0f));
    BezierTo* to = BezierTo::create(1.0f, config);
    apply(to, node, {1.0f});
    EXPECT_EQ(node->getPosition(), Point(100.0f, 50.0f));
    EXPECT_EQ(to->reverse(), nullptr);
    // Cloned after the original has started, the copy must still hold the absolute points and not
    // offsets from (-40, 7).
    apply(to->clone(), node, {1.0f});
    EXPECT_EQ(node->getPosition(), Point(100.0f, 50.0f));
}

TEST_F(PropertyActionTest, ScaleToAndScaleBy) {
    node->setScaleX(2.0f);
    node->setScaleY(4.0f);
    // The factor multiplies the scale found at the start: 2 goes to 6 and 4 to 12, so halfway they
    // are 4 and 8.
    apply(ScaleBy::create(1.0f, 3.0f), node, {0.5f});
    EXPECT_FLOAT_EQ(node->getScaleX(), 4.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 8.0f);
    apply(ScaleTo::create(1.0f, 1.0f, 0.5f), node, {1.0f});
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);

    ScaleBy* byZero = ScaleBy::create(1.0f, 0.0f);
    node->setScale(1.0f);
    // The reverse uses the reciprocal factor, and 1 / 0 is infinity in floating point. Nothing
    // guards against it, so the node ends with an infinite scale.
    apply(byZero->reverse(), node, {1.0f});
    EXPECT_TRUE(std::isinf(node->getScaleX()));
}

TEST_F(PropertyActionTest, BlinkPatternAndRestoreOnStop) {
    // Three blinks split the run into thirds, each hidden in its first half and visible in its
    // second. So 0.1 is below 1/6 and hidden, 0.25 is above it and visible, and 0.4 lies 0.067
    // into the second third, hidden again.
    const std::pair<float, bool> pattern[] = {
        {0.0f, false}, {0.1f, false}, {0.25f, true}, {0.4f, false}, {0.6f, true}, {0.9f, true},
    };
    Blink* blink = Blink::create(3.0f, 3);
    node->setVisible(true);
    blink->startWithTarget(node);
    for (auto [t, visible] : pattern) {
        blink->update(t);
        EXPECT_EQ(node->isVisible(), visible) << "t = " << t;
    }

    // Run to its end by the manager: the last frame sets nothing and stop restores the start state.
    for (bool original : {true, false}) {
        SCOPED_TRACE(original);
        // Both start states are tried, because ending visible would be right for only one of them.
        node->setVisible(original);
        manager->addAction(Blink::create(3.0f, 3), node, false);
        manager->update(0.0f);
        manager->update(1.2f);  // t = 0.4: hidden
        EXPECT_FALSE(node->isVisible());
        // 1.2 + 1.8 reaches the full three seconds, so the manager stops and removes the action in
        // this frame.
        manager->update(1.8f);
        EXPECT_EQ(node->isVisible(), original);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    }

    // Removed without stop: the last blink state stays.
    node->setVisible(true);
    Blink* removed = Blink::create(3.0f, 3);
    manager->addAction(removed, node, false);
    manager->update(0.0f);
    // 0.3 of three seconds is t = 0.1, in the hidden half of the first blink.
    manager->update(0.3f);
    // removeAction() does not call stop(), and stop() is what restores the visibility. Whoever
    // removes a blink early has to set the visibility itself.
    manager->removeAction(removed);
    EXPECT_FALSE(node->isVisible());

    // No blinks (or a refused negative count): hidden for the whole duration, restored by stop.
    for (int blinks : {0, -2}) {
        node->setVisible(true);
        Blink* none = Blink::create(1.0f, blinks);
        apply(none, node, {0.0f, 0.5f, 0.99f});
        EXPECT_FALSE(node->isVisible());
        // Called by hand, because apply() does not stop the action. It puts back the visibility
        // saved at the start.
        none->stop();
        EXPECT_TRUE(node->isVisible());
    }
}

TEST_F(PropertyActionTest, FadesSetOpacity) {
    struct Case {
        const char* name;
        // std::function lets each lambda return its own action type, converted to the base pointer
        // without casts.
        std::function<ActionInterval*()> make;
        uint8_t start;
        float t;
        uint8_t expected;
    };
    // FadeOut at 0.25 is 255 * 0.75 = 191.25, cut to 191. The overshooting rows reach 100 + 150 *
    // 1.2 = 280 and 100 - 90 * 1.5 = -35, and FadeIn at -0.2 gives -51. Cast to a byte without
    // limits, these would wrap or be undefined.
    const Case cases[] = {
        {"FadeIn at 0.5 truncates 127.5", [] { return FadeIn::create(1.0f); }, 0, 0.5f, 127},
        {"FadeIn at 1", [] { return FadeIn::create(1.0f); }, 0, 1.0f, 255},
        {"FadeOut at 0.25", [] { return FadeOut::create(1.0f); }, 255, 0.25f, 191},
        {"FadeTo from the node's opacity", [] { return FadeTo::create(1.0f, 100); }, 200, 0.5f, 150},
        {"FadeTo overshooting high is held at 255", [] { return FadeTo::create(1.0f, 250); }, 100, 1.2f, 255},
        {"FadeTo overshooting low is held at 0", [] { return FadeTo::create(1.0f, 10); }, 100, 1.5f, 0},
        {"FadeIn before its start is held at 0", [] { return FadeIn::create(1.0f); }, 0, -0.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the start, because FadeTo takes the node's current opacity as its beginning.
        colored->setOpacity(c.start);
        apply(c.make(), colored, {c.t});
        EXPECT_EQ(colored->getOpacity(), c.expected);
    }
}

TEST_F(PropertyActionTest, TintsAreClampedToAByte) {
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
        float t;
        Color3B expected;
    };
    const Color3B start(10, 100, 250);
    // TintTo halfway from (10, 100, 250) is (60, 50, 250). The full TintBy gives -10, 110 and 280,
    // held at 0, 110 and 255. TintTo at 1.5 reaches 377.5 for red and -50 for green. In the last
    // row the ease hands the tint a time above 1 although 0.7 goes in.
    const Case cases[] = {
        {"TintTo halfway", [] { return TintTo::create(1.0f, 110, 0, 250); }, 0.5f, Color3B(60, 50, 250)},
        {"TintBy below 0 is held at 0, not wrapped to 246", [] { return TintBy::create(1.0f, -20, 10, 30); }, 1.0f,
         Color3B(0, 110, 255)},
        {"TintBy halfway", [] { return TintBy::create(1.0f, 20, -100, -50); }, 0.5f, Color3B(20, 50, 225)},
        {"TintTo overshooting", [] { return TintTo::create(1.0f, 255, 0, 0); }, 1.5f, Color3B(255, 0, 0)},
        {"TintTo under an overshooting ease", [] { return EaseBackOut::create(TintTo::create(1.0f, 255, 0, 255)); },
         0.7f, Color3B(255, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        colored->setColor(start);
        apply(c.make(), colored, {c.t});
        EXPECT_EQ(colored->getColor(), c.expected);
    }
}

TEST_F(PropertyActionTest, ColourActionsLeaveANodeWithoutColourAlone) {
    const std::vector<ActionInterval*> actions = {FadeIn::create(1.0f), FadeOut::create(1.0f), FadeTo::create(1.0f, 3),
                                                  TintTo::create(1.0f, 1, 2, 3), TintBy::create(1.0f, 1, 2, 3)};
    // This node has no colour or opacity to set, yet the actions must run their full second and be
    // removed like others.
    for (ActionInterval* action : actions) manager->addAction(action, node, false);
    manager->update(0.0f);
    manager->update(0.5f);
    manager->update(0.5f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(PropertyActionTest, UpdateAndStopWithoutATargetDoNothing) {
    const std::vector<ActionInterval*> actions = {
        RotateTo::create(1.0f, 5.0f),     MoveBy::create(1.0f, Point(1, 1)),   JumpBy::create(1.0f, Point(1, 1), 1.0f, 1),
        BezierBy::create(1.0f, {}),       SkewTo::create(1.0f, 1.0f, 1.0f),    ScaleTo::create(1.0f, 2.0f),
        Blink::create(1.0f, 2),           FadeIn::create(1.0f),                TintBy::create(1.0f, 1, 1, 1)};
    for (ActionInterval* action : actions) {
        // None of these was started, so there is no node to change and no start state to restore.
        // Both calls have to cope with that, and the target stays null.
        action->update(0.5f);
        action->stop();
        EXPECT_EQ(action->getTarget(), nullptr);
    }
}

TEST_F(PropertyActionTest, ReversesAndClones) {
    // The absolute forms have no reverse.
    EXPECT_EQ(RotateTo::create(1.0f, 5.0f)->reverse(), nullptr);
    // An absolute form is given only its destination, so it has no reverse and callers get null.
    EXPECT_EQ(SkewTo::create(1.0f, 5.0f, 5.0f)->reverse(), nullptr);
    EXPECT_EQ(JumpTo::create(1.0f, Point(), 1.0f, 1)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1.0f, 5.0f)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1.0f, 5)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1.0f, 5, 5, 5)->reverse(), nullptr);

    // The two fades reverse into each other; dynamic_cast gives null if the class is any other.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(2.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(2.0f)->reverse()), nullptr);
    EXPECT_FLOAT_EQ(FadeIn::create(2.0f)->reverse()->getDuration(), 2.0f);

    // Each relative reverse undoes its action on the node.
    const std::function<ActionInterval*()> relative[] = {
        [] { return RotateBy::create(1.0f, 30.0f, -70.0f); },
        [] { return MoveBy::create(1.0f, Point(12.0f, -3.0f)); },
        [] { return JumpBy::create(1.0f, Point(12.0f, -3.0f), 9.0f, 3); },
        [] { return SkewBy::create(1.0f, 12.0f, 30.0f); },
        [] { return ScaleBy::create(1.0f, 2.0f, 0.5f); },
    };
    for (const auto& make : relative) {
        // Every property is set again for each action, as they change different ones and all are
        // compared below.
        node->setPosition(Point(1.0f, 2.0f));
        node->setRotation(10.0f);
        node->setSkewX(5.0f);
        node->setSkewY(5.0f);
        node->setScale(1.0f);
        ActionInterval* action = make();
        apply(action, node, {1.0f});
        // The reverse starts where the action ended. Rotation X goes 10, 40, 10; the scale goes 1,
        // 2, 1 on X and 1, 0.5, 1 on Y.
        apply(action->reverse(), node, {1.0f});
        EXPECT_EQ(node->getPosition(), Point(1.0f, 2.0f));
        EXPECT_FLOAT_EQ(node->getRotationX(), 10.0f);
        EXPECT_FLOAT_EQ(node->getRotationY(), 10.0f);
        EXPECT_FLOAT_EQ(node->getSkewX(), 5.0f);
        EXPECT_FLOAT_EQ(node->getSkewY(), 5.0f);
        EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);

        // A clone is a fresh action of the same class and duration.
        ActionInterval* copy = action->clone();
        EXPECT_NE(copy, action);
        // Compares the dynamic types, so a clone() inherited from a base class and returning that
        // base would be noticed.
        EXPECT_EQ(typeid(*copy), typeid(*action));
        EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
    }
    colored->setColor(Color3B(50, 50, 50));
    // The channels reach 70, 30 and 55, all clear of 0 and 255. A clamped channel could not be
    // undone: 10 - 20 is held at 0, and adding 20 back gives 20.
    TintBy* tint = TintBy::create(1.0f, 20, -20, 5);
    apply(tint, colored, {1.0f});
    apply(tint->reverse(), colored, {1.0f});
    EXPECT_EQ(colored->getColor(), Color3B(50, 50, 50));
    Blink* blink = Blink::create(2.0f, 4);
    // A blink has no direction, so its reverse is another Blink.
    EXPECT_NE(dynamic_cast<Blink*>(blink->reverse()), nullptr);
}

}  // namespace
