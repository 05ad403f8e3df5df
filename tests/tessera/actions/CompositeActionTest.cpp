// Sequence, Spawn, Repeat, RepeatForever, DelayTime, ReverseTime and TargetedAction, driven
// through their parts' logs; and the wrappers made without (or around unusable) parts.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "tessera/actions/ActionManager.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/actions/ExtraAction.h"
#include "tessera/actions/Follow.h"
#include "tessera/actions/Repeat.h"
#include "tessera/actions/RepeatForever.h"
#include "tessera/actions/ReverseTime.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Spawn.h"
#include "tessera/actions/Speed.h"
#include "tessera/actions/TargetedAction.h"
#include "tessera/base/Retained.h"
#include "tests/tessera/actions/NodeFixture.h"

using namespace tessera;
using actions_test::countOf;
using actions_test::Log;
using actions_test::ProbeInstant;
using actions_test::ProbeInterval;

namespace {

// Composite and wrapper actions are checked by what they make their parts do. Probe parts write
// each start, update, stop or fire into the fixture's shared log, and a test compares that log, or
// counts lines in it, with the expected calls. Time arrives in two ways: through the manager,
// which turns frame times into progress and drops finished actions, or by direct calls of
// startWithTarget and update with a chosen fraction. The log gathers lines until a test clears it,
// so a second check in the same test has to clear it first. The last tests cover wrappers whose
// parts are null, irreversible or never given.
class CompositeActionTest : public actions_test::NodeFixture {
public:
    // Public, because the case table's lambdas reach it through a reference to this base class,
    // which protected access would refuse even inside a test. The probe is autoreleased, so the
    // raw pointer lasts as long as the pool is not drained, and no test here drains it.
    ProbeInterval* probe(const char* name, float duration) { return ProbeInterval::create(&log, name, duration); }

    // Runs the action on the node through the manager, one update per dt; returns the log.
    Log run(Action* action, std::initializer_list<float> dts) {
        // Adding starts the action at once, so start lines can come before the first update.
        manager->addAction(action, node, false);
        // The first tick counts as no elapsed time whatever its dt, which is why the lists begin
        // with 0. With {0, 0.5, 0.5} a part of one second sees 0, 0.5 and 1.
        for (float dt : dts) manager->update(dt);
        // The log is not cleared on entry, so the copy also holds lines written before the call.
        return log;
    }

    // Probes keep a pointer to this log, so it must outlive every call made on them.
    Log log;
};

TEST_F(CompositeActionTest, SequenceTable) {
    struct Case {
        const char* name;
        // A maker rather than a finished action: each sequence is built in its own turn of the
        // loop, from probes tied to the running test's log.
        std::function<Sequence*(CompositeActionTest&)> make;
        std::vector<float> dts;
        Log expected;
        float duration;
    };
    const std::vector<Case> cases = {
        {"one action padded with the filler",
         [](CompositeActionTest& t) { return Sequence::create(t.probe("a", 1.0f), nullptr); },
         {0.0f, 0.5f, 0.5f},
         {"a.start", "a.update(0)", "a.update(0.5)", "a.update(1)", "a.stop"},
         1.0f},
        {"instant part first: both start on the first frame",
         [](CompositeActionTest& t) {
             // The instant takes no time, so the split lies at 0 and the very first tick is
             // already at it: the instant fires and "m" starts and gets update(0) in the same
             // frame.
             return Sequence::create(ProbeInstant::create(&t.log, "i"), t.probe("m", 1.0f), nullptr);
         },
         {0.0f, 1.0f},
         {"i.fire", "m.start", "m.update(0)", "m.update(1)", "m.stop"},
         1.0f},
        {"a huge second tick ends the first part before the second",
         [](CompositeActionTest& t) { return Sequence::create(t.probe("a", 1.0f), t.probe("b", 1.0f), nullptr); },
         {0.0f, 5.0f},
         {"a.start", "a.update(0)", "a.update(1)", "a.stop", "b.start", "b.update(1)", "b.stop"},
         2.0f},
        {"nested list of three",
         [](CompositeActionTest& t) {
             // The parts last 1, 1 and 2 seconds, so the ticks give 0, 0.25, 0.5 and 1 of the
             // whole. At 0.25 the inner pair is at its own split and "b" starts; at 0.5 the outer
             // split is reached and "c" starts. Reaching a split exactly already belongs to the
             // second part.
             return Sequence::create(t.probe("a", 1.0f), t.probe("b", 1.0f), t.probe("c", 2.0f), nullptr);
         },
         {0.0f, 1.0f, 1.0f, 2.0f},
         {"a.start", "a.update(0)", "a.update(1)", "a.stop", "b.start", "b.update(0)", "b.update(1)", "b.stop",
          "c.start", "c.update(0)", "c.update(1)", "c.stop"},
         4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Sequence* sequence = c.make(*this);
        ASSERT_NE(sequence, nullptr);
        EXPECT_FLOAT_EQ(sequence->getDuration(), c.duration);
        manager->addAction(sequence, node, false);
        for (float dt : c.dts) manager->update(dt);
        EXPECT_EQ(log, c.expected);
        // The finished sequence has left the manager, so the next case starts with an empty
        // target.
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    }
}

TEST_F(CompositeActionTest, SequenceDirectUpdatesPastTheSplitAndBack) {
    Sequence* sequence = Sequence::create(probe("a", 1.0f), probe("b", 1.0f), nullptr);
    sequence->startWithTarget(node);
    // The split is 0.5, so the second part gets (0.75 - 0.5) / 0.5 = 0.5.
    sequence->update(0.75f);  // the first part never ran: its end state comes first
    EXPECT_EQ(log, (Log{"a.start", "a.update(1)", "a.stop", "b.start", "b.update(0.5)"}));
    log.clear();
    // Going back, the second part is first set to its beginning and stopped, then the first is
    // started again at 0.25 / 0.5 = 0.5.
    sequence->update(0.25f);  // back into the first part
    EXPECT_EQ(log, (Log{"b.update(0)", "b.stop", "a.start", "a.update(0.5)"}));
    log.clear();
    // Only the part that is running gets the stop; "b" was already stopped on the way back.
    sequence->stop();
    EXPECT_EQ(log, (Log{"a.stop"}));

    // Nested (a, b, c) of 1, 1, 2 s: the outer split is 0.5; c starts only at it.
    log.clear();
    Sequence* nested = Sequence::create(probe("a", 1.0f), probe("b", 1.0f), probe("c", 2.0f), nullptr);
    nested->startWithTarget(node);
    nested->update(0.49f);
    EXPECT_EQ(countOf(log, "c.start"), 0);
    nested->update(0.5f);
    EXPECT_EQ(countOf(log, "c.start"), 1);
}

TEST_F(CompositeActionTest, RepeatOfAnIntervalPartFollowsTheRepetitionBoundaries) {
    std::vector<float> times;
    ProbeInterval* move = probe("m", 1.0f);
    // Records the raw progress values, since the products with the repeat count are not exact
    // floats and cannot be compared as printed log lines.
    move->onUpdate = [&](float t) { times.push_back(t); };
    Repeat* repeat = Repeat::create(move, 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 3.0f);
    repeat->startWithTarget(node);
    repeat->update(0.2f);  // below the first boundary (1/3): fmod(0.6, 1)
    repeat->update(0.5f);  // crosses it: the first repetition ends, then 0.5 of the second
    repeat->update(0.6f);  // fmod(1.8, 1)
    // Two entries of 1 come from this call: one ends the second repetition, whose boundary at 2/3
    // was passed, and one ends the third.
    repeat->update(1.0f);  // the end: final update(1) and stop
    std::vector<float> expected = {0.6f, 1.0f, 0.5f, 0.8f, 1.0f, 1.0f};
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-4) << i;
    // No time was stepped here, so it is the updates alone that bring the repeat to its end.
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(log.back(), "m.stop");
    // One start from startWithTarget and one after each of the two inner boundaries; the end does
    // not start the part again.
    EXPECT_EQ(countOf(log, "m.start"), 3);
}

TEST_F(CompositeActionTest, RepeatOfAnInstantPartRunsItExactlyTimesTimesAlsoInClonesAndReverses) {
    struct Case {
        unsigned int times;
        int fires;
    };
    // Zero is a valid count: the repeat finishes and is removed without firing.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        Repeat* original = Repeat::create(ProbeInstant::create(&log, "i"), c.times);
        Repeat* clone = original->clone();
        Repeat* reverse = original->reverse();
        // A count altered by copying would drift further with each copy, so the clone of a clone
        // is run too. The probe's reverse keeps the name "i", so all four variants write the same
        // line.
        Repeat* cloneOfClone = clone->clone();
        for (Repeat* repeat : {original, clone, reverse, cloneOfClone}) {
            SCOPED_TRACE(c.times);
            log.clear();
            manager->addAction(repeat, node, false);
            for (int frame = 0; frame < 4; ++frame) manager->update(0.1f);
            EXPECT_EQ(countOf(log, "i.fire"), c.fires);
            EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
        }
    }
}

TEST_F(CompositeActionTest, RepeatForeverCarriesTheOvershootIntoTheNextCycle) {
    ProbeInterval* part = probe("p", 1.0f);
    RepeatForever* forever = RepeatForever::create(part);
    EXPECT_EQ(forever->getDuration(), 0.0f);
    // The second tick passes the part's end by 0.25 s. The part gets update(1), is started again,
    // and takes its fresh first tick at 0 before the remaining 0.25 is applied.
    run(forever, {0.0f, 1.25f});
    EXPECT_EQ(log, (Log{"p.start", "p.update(0)", "p.update(1)", "p.start", "p.update(0)", "p.update(0.25)"}));
    EXPECT_FLOAT_EQ(part->getElapsed(), 0.25f);
    // Seven more seconds run through several cycles; a reported duration of 0 must not make the
    // action count as done.
    for (int i = 0; i < 10; ++i) manager->update(0.7f);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    // As a part of another composite it does nothing (its update is empty).
    log.clear();
    forever->update(0.5f);
    EXPECT_TRUE(log.empty());
}

TEST_F(CompositeActionTest, SpawnPadsTheShorterPartSoItEndsAtItsOwnSplit) {
    Spawn* spawn = Spawn::create(probe("a", 2.0f), probe("b", 1.0f), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2.0f);
    // The shorter part is wrapped in a sequence with a delay for the missing 2 - 1 = 1 second, so
    // both sides of the spawn last equally long.
    auto* padded = dynamic_cast<Sequence*>(spawn->getSecondAction());
    ASSERT_NE(padded, nullptr);
    auto* delay = dynamic_cast<DelayTime*>(padded->getSecondAction());
    ASSERT_NE(delay, nullptr);
    EXPECT_FLOAT_EQ(delay->getDuration(), 1.0f);

    spawn->startWithTarget(node);
    // "b" fills the first half of its padded sequence, so 0.25 of the spawn is 0.5 of "b". It
    // starts only now, after "a" was updated, because a sequence starts its parts from update.
    spawn->update(0.25f);
    spawn->update(0.5f);
    EXPECT_EQ(log, (Log{"a.start", "a.update(0.25)", "b.start", "b.update(0.5)", "a.update(0.5)", "b.update(1)",
                        "b.stop"}));
    log.clear();
    // "b" was stopped at its split and the delay logs nothing, so "a" alone shows a stop.
    spawn->stop();
    EXPECT_EQ(log, (Log{"a.stop"}));

    // Equal durations are left as they are; one action is padded with the filler.
    Spawn* even = Spawn::create(probe("c", 1.0f), probe("d", 1.0f), nullptr);
    EXPECT_NE(dynamic_cast<ProbeInterval*>(even->getSecondAction()), nullptr);
    Spawn* single = Spawn::create(probe("e", 1.0f), nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), 1.0f);
}

TEST_F(CompositeActionTest, DelayOfZeroLastsOneEpsilonAndEndsOnItsSecondFrame) {
    DelayTime* delay = DelayTime::create(0.0f);
    EXPECT_EQ(delay->getDuration(), FLT_EPSILON);
    manager->addAction(delay, node, false);
    // A whole second does not finish the delay, because the first tick counts as zero elapsed; the
    // next one, far longer than FLT_EPSILON, does.
    manager->update(1.0f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    manager->update(1.0f / 60);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(ExtraAction::create()->getDuration(), 0.0f);
}

TEST_F(CompositeActionTest, ReverseTimePlaysAForwardCopyBackwards) {
    ProbeInterval* original = probe("p", 1.0f);
    ReverseTime* reverse = ReverseTime::create(original);
    run(reverse, {0.0f, 0.5f, 0.5f});
    // The copy carries the probe's plain name; a part made by reverse() would log as "p'".
    EXPECT_EQ(log, (Log{"p.start", "p.update(1)", "p.update(0.5)", "p.update(0)", "p.stop"}));
    EXPECT_EQ(original->getTarget(), nullptr);  // the given action itself never ran
    // Reversing twice gives back an action of the inner kind instead of a second wrapper.
    EXPECT_NE(dynamic_cast<ProbeInterval*>(reverse->reverse()), nullptr);
}

TEST_F(CompositeActionTest, ReverseOfAReverseTimeOverAnInstantIsTheInstantsCopy) {
    ReverseTime* reverse = ReverseTime::create(ProbeInstant::create(&log, "i"));
    EXPECT_NE(dynamic_cast<ProbeInstant*>(reverse->reverse()), nullptr);
    // And so a sequence holding one reverses too; the copy fires once.
    Sequence* sequence = Sequence::createWithTwoActions(probe("p", 0.5f), reverse);
    FiniteTimeAction* back = sequence->reverse();
    ASSERT_NE(back, nullptr);
    // The reversed sequence has the instant first: it fires on the first tick and "p'" ends on the
    // second. The third tick shows that nothing runs again.
    run(back, {0.0f, 0.5f, 0.5f});
    EXPECT_EQ(countOf(log, "i.fire"), 1);
    EXPECT_EQ(countOf(log, "p'.stop"), 1);
}

TEST_F(CompositeActionTest, TargetedActionMovesTheForcedTargetAndIsKeyedByTheRunner) {
    Node* forced = Node::create();
    ProbeInterval* part = probe("p", 1.0f);
    TargetedAction* targeted = TargetedAction::create(forced, part);
    // Stops halfway through the part, so the targeted action is still held when the counts are
    // read.
    run(targeted, {0.0f, 0.5f});
    EXPECT_EQ(part->getTarget(), forced);
    EXPECT_EQ(targeted->getTarget(), node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(forced), 0u);
    log.clear();
    manager->removeAllActionsFromTarget(node);  // released, nothing stopped
    EXPECT_TRUE(log.empty());
}

TEST_F(CompositeActionTest, WrappersAroundMissingPartsOrMissingReversesAreNull) {
    ProbeInterval* p = probe("p", 1.0f);
    Array* empty = Array::create();
    Array* notFinite = Array::create();
    // A Speed is an action but not a finite one, so an array can hold it while a sequence cannot
    // take it.
    notFinite->addObject(Speed::create(probe("q", 1.0f), 2.0f));
    struct Case {
        const char* what;
        Action* result;
    };
    // All results are kept as Action pointers so that one loop can compare them; the text names
    // the failing row.
    const Case creations[] = {
        {"Sequence two, first null", Sequence::createWithTwoActions(nullptr, p)},
        {"Sequence two, second null", Sequence::createWithTwoActions(p, nullptr)},
        {"Sequence list, first null", Sequence::create(static_cast<FiniteTimeAction*>(nullptr), nullptr)},
        {"Sequence empty array", Sequence::create(empty)},
        {"Sequence array of a non-finite action", Sequence::create(notFinite)},
        {"Spawn two, first null", Spawn::createWithTwoActions(nullptr, p)},
        {"Spawn empty array", Spawn::create(empty)},
        {"Repeat", Repeat::create(nullptr, 3)},
        {"RepeatForever", RepeatForever::create(nullptr)},
        {"ReverseTime", ReverseTime::create(nullptr)},
        {"TargetedAction", TargetedAction::create(node, nullptr)},
        {"Speed", Speed::create(nullptr, 2.0f)},
        {"Follow", Follow::create(nullptr)},
    };
    for (const Case& c : creations) EXPECT_EQ(c.result, nullptr) << c.what;

    // Makes a fresh part whose reverse() returns null. The sequence has it second and the spawn
    // first, so a missing reverse is covered in both places.
    auto stuck = [&] { return ProbeInterval::create(&log, "x", 1.0f, false); };
    const Case reverses[] = {
        {"Sequence", Sequence::create(p, stuck(), nullptr)->reverse()},
        {"Spawn", Spawn::create(stuck(), p, nullptr)->reverse()},
        {"Repeat", Repeat::create(stuck(), 2)->reverse()},
        {"RepeatForever", RepeatForever::create(stuck())->reverse()},
        {"TargetedAction", TargetedAction::create(node, stuck())->reverse()},
        {"Speed", Speed::create(stuck(), 2.0f)->reverse()},
    };
    for (const Case& c : reverses) EXPECT_EQ(c.result, nullptr) << c.what;
}

TEST_F(CompositeActionTest, ActionsMadeWithoutTheirPartsDoNothingWhenRun) {
    // The list type is spelled out because pointers to different classes give no common type to
    // deduce. Plain new skips create and its null checks, leaving the parts unset.
    for (Action* made : std::initializer_list<Action*>{new Sequence(), new Spawn(), new Repeat(), new RepeatForever(),
                                                       new ReverseTime(), new TargetedAction(), new Speed(),
                                                       new Follow(), new CallFunc(), new DelayTime()}) {
        // Takes over the reference from new and gives it up at the end of the turn; from then on
        // the manager's hold keeps the action alive.
        Retained<Action> action = adoptRetained(made);
        manager->addAction(action, node, false);
        EXPECT_NE(action->clone(), nullptr);
    }
    for (int frame = 0; frame < 3; ++frame) manager->update(0.5f);
    // Even the repeat-forever must end here, since without a part it has nothing to keep running.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    for (Action* made : std::initializer_list<Action*>{new Sequence(), new Spawn(), new Repeat(), new RepeatForever(),
                                                       new ReverseTime(), new TargetedAction(), new Speed()}) {
        Retained<Action> wrapper = adoptRetained(made);
        // With no part there is nothing to reverse, so the answer is null, as it is for a part
        // that has no reverse.
        EXPECT_EQ(wrapper->reverse(), nullptr);
    }
}

}  // namespace
