// Show, Hide, ToggleVisibility, Place, CallFunc and CallFuncN.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "tessera/actions/ActionManager.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/actions/CallFuncN.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/actions/Hide.h"
#include "tessera/actions/Place.h"
#include "tessera/actions/Repeat.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Show.h"
#include "tessera/actions/ToggleVisibility.h"
#include "tessera/base/Create.h"
#include "tessera/base/Retained.h"
#include "tessera/director/Director.h"
#include "tests/tessera/actions/NodeFixture.h"
#include "tests/support/TestSupport.h"

using namespace tessera;

namespace {

// Actions here go through the node and its manager, not through the base class's apply():
// runAction() hands the action over and manager->update() advances it. That makes the node's
// entered or stopped state part of what is tested.
class InstantActionTest : public actions_test::NodeFixture {
protected:
    void SetUp() override {
        NodeFixture::SetUp();
        // The node has to run its actions on the manager that the tests update by hand, or no
        // frame would reach them. The base SetUp comes first because it creates both objects.
        node->setActionManager(manager);
    }

    // Runs the action on the (running) node for one frame.
    void fire(Action* action) {
        // The node must be entered before the frame, since a stopped node's actions wait. Leaving
        // again at the end lets the next call enter afresh, so one test can fire many actions in
        // turn.
        node->onEnter();
        node->runAction(action);
        manager->update(1.0f / 60);
        node->onExit();
    }
};

// Counts calls of its members, as a selector target.
class Counter : public Object {
public:
    void tick() { ++ticks; }
    void tickNode(Node* node) {
        ++ticks;
        lastNode = node;
    }
    int ticks = 0;
    // A plain pointer, not retained: good for comparing with the node while the fixture holds it.
    Node* lastNode = nullptr;
};

TEST_F(InstantActionTest, VisibilityAndPlacementTable) {
    struct Case {
        const char* name;
        ActionInstant* action;
        bool visibleBefore;
        bool visibleAfter;
        // A reference, because std::type_info cannot be copied; the object typeid refers to lives
        // until the program ends.
        const std::type_info& reverseType;
    };
    // All the actions are created before the loop and used one row at a time. They stay alive
    // because nothing drains the pool until TearDown.
    const Case cases[] = {
        {"Show", Show::create(), false, true, typeid(Hide)},
        {"Hide", Hide::create(), true, false, typeid(Show)},
        {"ToggleVisibility on", ToggleVisibility::create(), false, true, typeid(ToggleVisibility)},
        {"ToggleVisibility off", ToggleVisibility::create(), true, false, typeid(ToggleVisibility)},
        {"Place keeps visibility", Place::create(Point(3, 4)), true, true, typeid(Place)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.action->getDuration(), 0.0f);
        // Each row sets the opposite of what it expects, except Place, which has to leave the
        // visibility as it was.
        node->setVisible(c.visibleBefore);
        fire(c.action);
        EXPECT_EQ(node->isVisible(), c.visibleAfter);
        ActionInstant* reverse = c.action->reverse();
        ASSERT_NE(reverse, nullptr);
        // reverse() returns the base type, so the dynamic type behind the pointer is compared:
        // Show gives a Hide, while a toggle gives another toggle.
        EXPECT_EQ(typeid(*reverse), c.reverseType);
        ActionInstant* clone = c.action->clone();
        EXPECT_EQ(typeid(*clone), typeid(*c.action));
        EXPECT_NE(clone, c.action);
    }
    // Place was the last row to fire. Its reverse and clone were created but not run, so the
    // position is its own work.
    EXPECT_EQ(node->getPosition(), Point(3, 4));

    // Two toggles in a sequence restore the visibility; a reversed Place places at the same spot.
    node->setVisible(true);
    // Visibility goes true, false, true. The nullptr ends the variable argument list of create().
    fire(Sequence::create(ToggleVisibility::create(), ToggleVisibility::create(), nullptr));
    manager->update(1.0f / 60);
    EXPECT_TRUE(node->isVisible());
    // Moved off (3, 4) to the origin first, so that (7, 8) can come only from the reversed Place.
    node->setPosition(Point::ZERO);
    fire(Place::create(Point(7, 8))->reverse());
    EXPECT_EQ(node->getPosition(), Point(7, 8));
}

TEST_F(InstantActionTest, ShowRunOnAStoppedNodeWaitsForItToEnter) {
    node->setVisible(false);
    // Accepted although the node has not entered: the action is counted as running, but the update
    // below does not advance it.
    node->runAction(Show::create());
    manager->update(1.0f / 60);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->onEnter();
    manager->update(1.0f / 60);
    EXPECT_TRUE(node->isVisible());
    // A finished action is removed in the same update that ran it, so no second frame is needed.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->onExit();
}

TEST_F(InstantActionTest, CallFuncFormsAndClones) {
    int calls = 0;
    fire(CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    auto* empty = newAutoreleased<CallFunc>();  // neither a callback nor a function: nothing
    fire(empty);
    EXPECT_EQ(calls, 1);

    Retained<Counter> counter = adoptRetained(new Counter());
    CallFunc* bound = CallFunc::create(counter, callfunc_selector(Counter::tick));
    // adoptRetained takes over the one reference from new, and the action adds its own: 1 + 1 = 2.
    // The clone adds a third, so either action may go first without leaving the other with a dead
    // target.
    EXPECT_EQ(counter->retainCount(), 2u);
    CallFunc* copy = bound->clone();
    EXPECT_EQ(copy->getTargetCallback(), counter.get());
    EXPECT_EQ(counter->retainCount(), 3u);
    fire(bound);
    fire(copy);
    EXPECT_EQ(counter->ticks, 2);
    // Only the clone is fired, which shows that the function is copied along with the action:
    // calls goes from 1 to 2.
    fire(CallFunc::create([&] { ++calls; })->clone());
    EXPECT_EQ(calls, 2);
}

TEST_F(InstantActionTest, CallFuncNPassesTheTargetAndReportsCallFuncsTypeId) {
    Retained<Counter> counter = adoptRetained(new Counter());
    fire(CallFuncN::create(counter, callfuncN_selector(Counter::tickNode)));
    // The member is called on the counter, but its argument is the node the action runs on.
    EXPECT_EQ(counter->lastNode, node);
    Node* seen = nullptr;
    CallFuncN* byFunction = CallFuncN::create([&](Node* n) { seen = n; });
    fire(byFunction->clone());
    EXPECT_EQ(seen, node);

    // The script type registry's hash of CallFunc's encoded name.
    EXPECT_STREQ(typeid(CallFunc).name(), "N7tessera8CallFuncE");
    // Starts at 0 and takes one character at a time, multiplying first and mixing in the character
    // after; unsigned arithmetic wraps at 32 bits. 'N' (78) gives 78, then '7' (55) gives 78 *
    // 16777619 = 1308654282, which xor 55 is 1308654333.
    uint32_t expected = 0;
    for (const char* p = "N7tessera8CallFuncE"; *p; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        // Lower case letters are folded to upper case before hashing, so 't' (116) counts as 'T'
        // (84). Digits and capitals pass unchanged.
        if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 32);
        expected = (expected * 16777619u) ^ ch;
    }
    // A CallFuncN answers with the hash of CallFunc's name, not of its own. Renaming CallFunc or
    // its namespace would change the value.
    EXPECT_EQ(byFunction->getClassTypeInfo(), expected);
    TypeInfo* info = byFunction;
    // Asked through the base interface, the answer has to be the same.
    EXPECT_EQ(info->getClassTypeInfo(), expected);
}

// A member callback is a member of its target's class: a new target of another class would have
// it called on the wrong object, so only one of the same class is taken.
TEST_F(InstantActionTest, SetTargetCallbackKeepsATargetOfTheCallbacksClass) {
    vorta::test::ScopedLogCapture log;
    const std::string refused =
        "Tessera: CallFunc: setTargetCallback refused: the new target is not of the class of the callback";
    Retained<Counter> first = adoptRetained(new Counter());
    Retained<Counter> second = adoptRetained(new Counter());
    // Taken as a baseline, because the fixture is not the node's only possible holder; the later
    // checks look only at the difference.
    const unsigned int nodeCount = node->retainCount();
    CallFunc* bound = CallFunc::create(first, callfunc_selector(Counter::tick));
    // Both are Counters, so the change is taken and the first one is released, back to the single
    // reference held by the test.
    bound->setTargetCallback(second);
    EXPECT_EQ(bound->getTargetCallback(), second.get());
    EXPECT_EQ(first->retainCount(), 1u);
    // A Node is no Counter: the call is refused, the second counter stays the target and the node
    // is not retained.
    bound->setTargetCallback(node);
    EXPECT_EQ(bound->getTargetCallback(), second.get());
    EXPECT_EQ(node->retainCount(), nodeCount);
    fire(bound);
    EXPECT_EQ(second->ticks, 1);
    EXPECT_EQ(first->ticks, 0);
    // One line in all: the accepted change logs nothing.
    EXPECT_EQ(log.lines(), std::vector<std::string>{refused});

    // The node form alike; without a current target there is no class to match.
    log.clear();
    CallFuncN* boundN = CallFuncN::create(first, callfuncN_selector(Counter::tickNode));
    boundN->setTargetCallback(node);
    EXPECT_EQ(boundN->getTargetCallback(), first.get());
    // Clearing the target is accepted silently, but cannot be undone while the member callback is
    // set: the next call is refused even for a Counter. The two log lines come from the node and
    // from that call.
    boundN->setTargetCallback(nullptr);
    EXPECT_EQ(boundN->getTargetCallback(), nullptr);
    boundN->setTargetCallback(second);
    EXPECT_EQ(boundN->getTargetCallback(), nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{refused, refused}));

    // Without a member callback any target is taken, retained and released in turn.
    log.clear();
    // One action has no callback at all, the other a function; neither ties the target to a class.
    for (CallFunc* plain : {newAutoreleased<CallFunc>(), CallFunc::create([] {})}) {
        plain->setTargetCallback(node);
        EXPECT_EQ(plain->getTargetCallback(), node.get());
        EXPECT_EQ(node->retainCount(), nodeCount + 1);
        plain->setTargetCallback(first);
        EXPECT_EQ(node->retainCount(), nodeCount);
        EXPECT_EQ(plain->getTargetCallback(), first.get());
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(InstantActionTest, RepeatedCallFuncFiresExactlyTheGivenCount) {
    int calls = 0;
    Repeat* repeat = Repeat::create(CallFunc::create([&] { ++calls; }), 3);
    node->onEnter();
    // The clone and the reverse are made before any of the three runs, so they copy an unused
    // repeat. Each has to fire three times, one call a frame, and the counter starts again at 0
    // for each.
    for (Repeat* r : {repeat->clone(), repeat->reverse(), repeat}) {
        calls = 0;
        node->runAction(r);
        for (int frame = 0; frame < 3; ++frame) manager->update(1.0f / 60);
        EXPECT_EQ(calls, 3);
    }
    node->onExit();
}

TEST_F(InstantActionTest, CallFuncMayStopItsOwnActionOrAllActionsOfItsTarget) {
    int after = 0;
    node->onEnter();
    // The callback stops the sequence that is running it; the rest of the sequence never runs,
    // nor does the action after it.
    Sequence* sequence = Sequence::create(CallFunc::create([&] { node->stopAllActions(); }), DelayTime::create(1.0f),
                                          CallFunc::create([&] { ++after; }), nullptr);
    node->runAction(sequence);
    // Queued on the same node behind the sequence, so stopAllActions() has to remove it before its
    // turn in the same frame.
    node->runAction(CallFunc::create([&] { ++after; }));
    // Draining drops the pool's references, so the pool no longer keeps the actions alive when the
    // callback removes the very sequence that is running it.
    pool.drain();
    manager->update(1.0f / 60);
    manager->update(1.0f / 60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->onExit();
}

}  // namespace
