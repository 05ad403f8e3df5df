// The progress actions on real progress timers and the tween on a node with the delegate interface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "tessera/actions/ActionTween.h"
#include "tessera/actions/ProgressTo.h"
#include "tessera/base/Create.h"
#include "tessera/misc/ProgressTimer.h"
#include "tessera/sprites/Sprite.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;

namespace {

using ProgressActionTest = sprite_test::SpriteFixture;

// The actions are started and updated directly, without a manager, so the times are fractions of
// the duration and not seconds: in the first row 0.5 of a two second action gives 25, half of 50.
TEST_F(ProgressActionTest, PercentagesFollowTheTable) {
    struct Case {
        const char* name;
        float start;  // the timer's percentage before the action starts
        // A plain function pointer. The casts in the rows give each lambda this exact return type,
        // without which it would not convert.
        FiniteTimeAction* (*make)();
        std::vector<float> times;
        // Runs parallel to times and must be at least as long, as the loop indexes both with the
        // same k.
        std::vector<float> percentages;
    };
    // From 20 to 80 at 0.25 is 20 + 60 * 0.25 = 35, and reversed 80 - 15 = 65. Towards 150 from
    // 10, halfway is 10 + 70 = 80, and the final 150 is held at 100.
    const Case cases[] = {
        {"to 50 from a full timer starts again at 0", 100, [] { return (FiniteTimeAction*)ProgressTo::create(2, 50); },
         {0, 0.5f, 1}, {0, 25, 50}},
        {"to 50 from 99.9 runs down", 99.9f, [] { return (FiniteTimeAction*)ProgressTo::create(2, 50); },
         {0, 1}, {99.9f, 50}},
        {"to beyond 100 is clamped by the timer", 10, [] { return (FiniteTimeAction*)ProgressTo::create(1, 150); },
         {0.5f, 1}, {80, 100}},
        {"from 20 to 80", 0, [] { return (FiniteTimeAction*)ProgressFromTo::create(1, 20, 80); },
         {0, 0.25f, 1}, {20, 35, 80}},
        {"from 20 to 80 reversed", 0, [] { return (FiniteTimeAction*)ProgressFromTo::create(1, 20, 80)->reverse(); },
         {0, 0.25f, 1}, {80, 65, 20}},
        {"a clone keeps the target percentage", 0,
         [] { return (FiniteTimeAction*)ProgressTo::create(1, 40)->clone(); }, {1}, {40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(sprite_test::solidTexture(8, 8)));
        // Has to come before the start, because ProgressTo begins from the percentage it finds on
        // the timer. ProgressFromTo ignores it and begins at its own 20 or 80.
        timer->setPercentage(c.start);
        FiniteTimeAction* action = c.make();
        ASSERT_NE(action, nullptr);
        action->startWithTarget(timer);
        for (size_t k = 0; k < c.times.size(); ++k) {
            action->update(c.times[k]);
            EXPECT_FLOAT_EQ(timer->getPercentage(), c.percentages[k]) << "t = " << c.times[k];
        }
        // The radial geometry follows the percentage (none at 0).
        EXPECT_EQ(timer->getVertexData().empty(), timer->getPercentage() == 0.0f);
    }
    // ProgressTo has no reverse and returns null, so a caller has to check before using the
    // result.
    EXPECT_EQ(ProgressTo::create(1, 50)->reverse(), nullptr);
}

TEST_F(ProgressActionTest, ProgressActionsLeaveOtherNodesAlone) {
    Sprite* sprite = Sprite::createWithTexture(sprite_test::solidTexture(8, 8));
    // The casts give both list elements one type, which the loop needs to deduce the list.
    for (ActionInterval* action : {(ActionInterval*)ProgressTo::create(1, 50),
                                   (ActionInterval*)ProgressFromTo::create(1, 10, 50)}) {
        action->startWithTarget(sprite);
        action->step(0);
        action->step(1);
        // The action still runs out its duration on a sprite, which has no percentage to set, and
        // reports itself done.
        EXPECT_TRUE(action->isDone());
    }
    // Without a target at all, updates do nothing either.
    ProgressFromTo::create(1, 0, 10)->update(0.5f);
}

// A node that takes tween values.
class TweenTarget : public Node, public ActionTweenDelegate {
public:
    void applyTweenValue(float value, const char* key) override {
        values.push_back(value);
        // Stored as a string of its own, so the record does not depend on how long the caller's
        // pointer lives.
        keys.emplace_back(key);
    }
    std::vector<float> values;
    std::vector<std::string> keys;
};

TEST_F(ProgressActionTest, TweenHandsEachValueAndItsOwnKeyToTheDelegate) {
    auto* target = newAutoreleased<TweenTarget>();
    char key[] = "width";
    ActionTween* tween = ActionTween::create(1, key, 0, 10);
    // Overwrites the caller's buffer after creation with a word of the same length, which just
    // fits. The delegate still gets "width", so the action must have copied the key.
    std::strcpy(key, "xxxxx");
    tween->startWithTarget(target);
    tween->step(0);
    tween->step(0.25f);
    // The steps add up to 0, 0.25 and 1 of a one second action, which gives 0, 2.5 and exactly 10.
    tween->step(0.75f);
    EXPECT_TRUE(tween->isDone());
    EXPECT_EQ(target->values, (std::vector<float>{0, 2.5f, 10}));
    EXPECT_EQ(target->keys, (std::vector<std::string>{"width", "width", "width"}));

    // Reversed and cloned: the same key, the range backwards or the same.
    for (auto [action, first, last] : {std::tuple{tween->reverse(), 10.0f, 0.0f}, std::tuple{tween->clone(), 0.0f, 10.0f}}) {
        // Cleared for each action, so the two values compared are its own: 10 then 0 for the
        // reverse, 0 then 10 for the clone.
        target->values.clear();
        target->keys.clear();
        action->startWithTarget(target);
        action->update(0);
        action->update(1);
        EXPECT_EQ(target->values, (std::vector<float>{first, last}));
        EXPECT_EQ(target->keys.back(), "width");
    }

    // A plain node has no delegate interface: nothing happens.
    Node* plain = Node::create();
    ActionTween* other = ActionTween::create(1, "width", 0, 10);
    other->startWithTarget(plain);
    other->update(0.5f);
    other->update(1);
}

}  // namespace
