/*
 * Checks the order, timing and lifetime rules of the scheduler by feeding it frame deltas by hand.
 * Targets record the calls they receive and can run a hook in the middle of one, which is how the
 * tests change the schedule while it is being walked. Two kinds of work are covered: per-frame
 * updates ordered by priority, and interval timers whose first update only starts their clock. The
 * scheduler retains its targets, so tests with targets on the stack must have them unscheduled
 * before the scope ends. Retain counts of 1 confirm that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tessera/base/Retained.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/scheduler/Timer.h"
#include "tests/tessera/frame/FrameTestSupport.h"

namespace {

using tessera::adoptRetained;
using tessera::Object;
using tessera::Retained;
using tessera::Scheduler;
using tessera::kRepeatForever;

// Usually lives on the stack with a retain count of 1 that belongs to the test, so a count of 2
// means that the scheduler holds it as well. The log is optional and is needed only where the
// order between targets matters.
class Target : public Object {
public:
    explicit Target(std::string name, std::vector<std::string>* log = nullptr) : name(std::move(name)), log(log) {}
    void update(float dt) override {
        updates.push_back(dt);
        if (log) log->push_back(name);
        // The hook runs after the call is recorded, so a target that unschedules itself here still
        // counts this update.
        if (onUpdate) onUpdate();
    }
    void tick(float elapsed) {
        ticks.push_back(elapsed);
        if (onTick) onTick();
    }
    void other(float elapsed) { others.push_back(elapsed); }

    std::string name;
    std::vector<std::string>* log;
    std::vector<float> updates, ticks, others;
    std::function<void()> onUpdate, onTick;
};

// TearDown runs after the test body's locals are gone, so it is too late to unschedule stack
// targets there. The scheduler is dropped before the pool is drained, so whatever it autoreleases
// on the way out is freed too.
class SchedulerTest : public ::testing::Test {
protected:
    vorta::test::ScopedAutoreleasePool pool;
    void TearDown() override {
        scheduler.reset();
        pool.drain();
    }
    // Runs n frames of dt seconds each.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) scheduler->update(dt);
    }
    Retained<Scheduler> scheduler = adoptRetained(new Scheduler());
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInSchedulingOrder) {
    std::vector<std::string> order;
    Target five("5", &order), minusA("-1a", &order), zero("0", &order), minusB("-1b", &order), low("min", &order);
    scheduler->scheduleUpdateForTarget(&five, 5, false);
    scheduler->scheduleUpdateForTarget(&minusA, -1, false);
    scheduler->scheduleUpdateForTarget(&zero, 0, false);
    scheduler->scheduleUpdateForTarget(&minusB, -1, false);
    // The smallest int is an ordinary priority: it runs first although it was scheduled last, and
    // unscheduleAll removes it like the others.
    scheduler->scheduleUpdateForTarget(&low, INT_MIN, false);
    EXPECT_EQ(five.retainCount(), 2u);  // the scheduler retains its targets
    scheduler->update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"min", "-1a", "-1b", "0", "5"}));
    scheduler->unscheduleAll();
    EXPECT_FALSE(scheduler->hasUpdateForTarget(&low));  // also the INT_MIN one
    EXPECT_EQ(five.retainCount(), 1u);
}

TEST_F(SchedulerTest, SelfUnscheduleInsideUpdateCompletesAndIsGoneNextFrame) {
    Target t("t");
    // Unscheduling during the walk only marks the entry; taking it out at once would pull it from
    // under the loop that is running it.
    t.onUpdate = [&] { scheduler->unscheduleUpdateForTarget(&t); };
    scheduler->scheduleUpdateForTarget(&t, 0, false);
    scheduler->update(0.1f);
    EXPECT_EQ(t.updates.size(), 1u);
    EXPECT_FALSE(scheduler->hasUpdateForTarget(&t));  // removed at the end of that same update
    EXPECT_EQ(t.retainCount(), 1u);
    scheduler->update(0.1f);
    EXPECT_EQ(t.updates.size(), 1u);
}

TEST_F(SchedulerTest, RescheduleOfAnEntryMarkedInTheSameUpdateKeepsTheOldEntry) {
    std::vector<std::string> order;
    Target t("t", &order), later("later", &order);
    scheduler->scheduleUpdateForTarget(&t, -5, false);
    scheduler->scheduleUpdateForTarget(&later, 1, false);
    // Were priority 10 taken over, the next frame would run later (1) before t (10). The expected
    // order, t first, shows that the entry at -5 was kept and its mark undone.
    t.onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(&t);
        scheduler->scheduleUpdateForTarget(&t, 10, false);  // ignored: the old entry stays
    };
    scheduler->update(0.1f);
    // The hook must go before the second frame, or it would unschedule and reschedule t again.
    t.onUpdate = nullptr;
    order.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"t", "later"}));  // still at priority -5
    scheduler->unscheduleAll();
}

TEST_F(SchedulerTest, ATimerUnschedulingItselfReturnsNormallyAndIsReleasedAfterItsUpdate) {
    Target t("t");
    t.onTick = [&] {
        // Looks up the timer that is firing right now, so its retain count can be compared across
        // its own removal.
        tessera::Timer* running = scheduler->timerForCallback(schedule_selector(Target::tick), &t);
        ASSERT_NE(running, nullptr);
        unsigned before = running->retainCount();
        // Removing the running timer must not destroy it, because control still returns into its
        // update after this hook.
        scheduler->unscheduleCallbackForTarget(schedule_selector(Target::tick), &t);
        // Salvaged: still alive (the array's reference went, the salvage reference came).
        EXPECT_EQ(running->retainCount(), before);
        EXPECT_EQ(running->getTarget(), &t);
    };
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, 0, false);
    // An interval of 0 fires on each update after the first. Frame 1 starts the clock, frame 2
    // fires and unschedules, and frame 3 finds nothing to run, hence one tick.
    frames(3, 0.1f);
    EXPECT_EQ(t.ticks.size(), 1u);
    EXPECT_FALSE(scheduler->hasTimersForTarget(&t));
    EXPECT_EQ(t.retainCount(), 1u);
}

TEST_F(SchedulerTest, SchedulingTheSameCallbackAgainOnlyChangesTheInterval) {
    Target t("t");
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, 1.0f, false);
    // The target and callback are already known, so the existing timer takes the new interval and
    // no second timer appears. Silence at 1.5 s shows that the old 1.0 s interval is really gone.
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, 2.0f, false);
    ASSERT_NE(scheduler->timerForCallback(schedule_selector(Target::tick), &t), nullptr);
    EXPECT_FLOAT_EQ(scheduler->timerForCallback(schedule_selector(Target::tick), &t)->getInterval(), 2.0f);
    frames(1, 0);     // first update only starts the clock
    frames(3, 0.5f);  // 1.5 s
    EXPECT_TRUE(t.ticks.empty());
    frames(1, 0.5f);  // 2.0 s
    ASSERT_EQ(t.ticks.size(), 1u);
    EXPECT_FLOAT_EQ(t.ticks[0], 2.0f);  // the accumulated time, not dt
    scheduler->unscheduleAll();
}

// repeat counts the firings after the first, so 2 means three firings. A delay replaces the
// interval for the first firing only.
struct RepeatCase {
    unsigned repeat;
    float delay;
    float interval;
    std::vector<int> firingFrames;  // with frames of 0.25 s, counting the first (clock-starting) update as 0
};

// Gives failing cases a readable name; it must stay in the namespace of RepeatCase for GoogleTest
// to find it.
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << "repeat " << c.repeat << ", delay " << c.delay << ", interval " << c.interval;
}

// SchedulerTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TimerRepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TimerRepeatTest, FiresRepeatPlusOneTimesThenRemovesItself) {
    const RepeatCase& c = GetParam();
    Target t("t");
    std::vector<int> fired;
    int frame = 0;
    // Captures frame by reference, so it notes the number of the update in progress. The
    // clock-starting update below runs while frame is still 0.
    t.onTick = [&] { fired.push_back(frame); };
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, c.interval, c.repeat, c.delay, false);
    scheduler->update(0.25f);
    // Twenty frames make 5 s, well past the last expected firing at frame 8, so surplus firings
    // would show up in the list.
    for (frame = 1; frame <= 20; ++frame) scheduler->update(0.25f);
    EXPECT_EQ(fired, c.firingFrames);
    // The test never unschedules, so an empty record and a retain count of 1 mean that the timer
    // removed itself and the scheduler let the target go.
    EXPECT_FALSE(scheduler->hasTimersForTarget(&t));
    EXPECT_EQ(t.retainCount(), 1u);
}

// Frame numbers are time divided by 0.25 s: a 0.5 s interval is 2 frames, a 1 s delay is 4. The
// second case thus fires at 4, then 4 + 2 = 6 and 6 + 2 = 8.
INSTANTIATE_TEST_SUITE_P(Cases, TimerRepeatTest,
                         ::testing::Values(RepeatCase{2, 0, 0.5f, {2, 4, 6}},         // three firings at 0.5 s steps
                                           RepeatCase{2, 1.0f, 0.5f, {4, 6, 8}},     // first at 1 s, then 0.5 s steps
                                           RepeatCase{0, 0, 0, {1}},                 // once, at the second update
                                           RepeatCase{0, 0.5f, 0, {2}}));            // scheduleOnce after 0.5 s

TEST_F(SchedulerTest, TimeScaleScalesEveryDeltaAndPausingKeepsTimerTime) {
    Target t("t");
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleUpdateForTarget(&t, 0, false);
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, 1.0f, false);
    // The update receives 0.2 x 0.5 = 0.1, but for the timer this frame only starts the clock, so
    // the 0.1 s does not count towards its interval.
    frames(1, 0.2f);
    frames(4, 0.5f);  // 4 x 0.25 scaled = 1.0 s of timer time
    ASSERT_EQ(t.updates.size(), 5u);
    EXPECT_FLOAT_EQ(t.updates[0], 0.1f);
    EXPECT_FLOAT_EQ(t.updates[4], 0.25f);
    ASSERT_EQ(t.ticks.size(), 1u);

    scheduler->setTimeScale(1.0f);
    // Stops short of the 1 s interval on purpose, so there is a partial time that the pause could
    // lose.
    frames(1, 0.6f);  // 0.6 s accumulated
    scheduler->pauseTarget(&t);
    EXPECT_TRUE(scheduler->isTargetPaused(&t));
    frames(5, 1.0f);  // nothing runs, nothing accumulates
    EXPECT_EQ(t.ticks.size(), 1u);
    EXPECT_EQ(t.updates.size(), 6u);
    scheduler->resumeTarget(&t);
    // Had the pause dropped the 0.6 s, there would be no tick here; had it counted the paused
    // frames, the tick would have come without this 0.4 s.
    frames(1, 0.4f);  // 0.6 + 0.4 = 1.0
    EXPECT_EQ(t.ticks.size(), 2u);
    scheduler->unscheduleAll();
}

TEST_F(SchedulerTest, PausedFlagOfARecordIsSetOnlyWhenTheRecordIsMade) {
    Target t("t");
    // The first call creates the target's record with paused set. The second adds a timer to that
    // same record, and its false is ignored, so both callbacks stay silent.
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, 0, true);
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::other), &t, 0, false);
    EXPECT_TRUE(scheduler->isTargetPaused(&t));
    frames(3, 0.1f);
    EXPECT_TRUE(t.ticks.empty());
    EXPECT_TRUE(t.others.empty());
    scheduler->unscheduleAll();
}

TEST_F(SchedulerTest, UnscheduleAllOfATargetFromItsOwnTimerKeepsTheWalkSafe) {
    Target a("a"), b("b");
    std::vector<std::string> order;
    // Runs while the scheduler walks its targets. It removes the entry being visited, including a
    // second timer not yet reached, and also b, which comes later in the walk.
    a.onTick = [&] {
        order.push_back("a");
        scheduler->unscheduleAllCallbacksForTarget(&a);
        scheduler->unscheduleAllCallbacksForTarget(&b);
    };
    b.onTick = [&] { order.push_back("b"); };
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &a, 0, false);
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::other), &a, 0, false);
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &b, 0, false);
    // Frame 1 starts the clocks. In frame 2 a's tick goes first, as it was scheduled first, and
    // cancels the rest, so neither other nor b's tick ever runs. Frame 3 shows that nothing comes
    // back.
    frames(3, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(a.others.empty());
    EXPECT_FALSE(scheduler->hasTimersForTarget(&a));
    EXPECT_FALSE(scheduler->hasTimersForTarget(&b));
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
}

TEST_F(SchedulerTest, AFinishedTimerLeavesTheSchedulerThatHoldsIt) {
    // A second scheduler, as a node with a scheduler of its own has.
    Retained<Scheduler> own = adoptRetained(new Scheduler());
    Target t("t");
    // Interval, repeat and delay are all 0: the timer fires once, at the second update, and then
    // removes itself.
    own->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, 0, 0, 0, false);
    // The same target and callback in the other scheduler. If the finished timer removed itself
    // from the wrong one, this entry would vanish and own would keep its dead timer.
    scheduler->scheduleCallbackForTarget(schedule_selector(Target::tick), &t, 10.0f, false);
    own->update(0.1f);
    own->update(0.1f);
    EXPECT_EQ(t.ticks.size(), 1u);
    EXPECT_FALSE(own->hasTimersForTarget(&t));
    EXPECT_NE(scheduler->timerForCallback(schedule_selector(Target::tick), &t), nullptr);  // untouched
    own.reset();
    scheduler->unscheduleAll();
}

TEST_F(SchedulerTest, AScriptHandlerTimerSendsAScheduleTick) {
    auto* engine = new vorta::test::RecordingScriptEngine();
    tessera::ScriptEngineManager::getInstance()->setScriptEngine(engine);
    // Driven directly, without a scheduler, so the updates below are the timer's only source of
    // time.
    Retained<tessera::Timer> timer = adoptRetained(new tessera::Timer());
    timer->initWithScriptHandler(42, 0.5f);
    timer->update(0.1f);  // starts the clock
    timer->update(0.25f);
    EXPECT_TRUE(engine->events.empty());
    // 0.25 + 0.25 reaches the 0.5 s interval. The elapsed value sent is 0.5 and not 0.6, because
    // the first update's 0.1 s is not counted.
    timer->update(0.25f);
    ASSERT_EQ(engine->events.size(), 1u);
    EXPECT_EQ(engine->events[0].kind, 4);
    EXPECT_EQ(engine->events[0].handler, 42);
    EXPECT_FLOAT_EQ(engine->events[0].elapsed, 0.5f);
    timer.reset();
    // The engine manager is shared by the whole process; clearing it keeps later tests from
    // sending to this engine and sets up the case below.
    tessera::ScriptEngineManager::getInstance()->setScriptEngine(nullptr);

    // Without an engine nothing is sent (and nothing breaks).
    Retained<tessera::Timer> quiet = adoptRetained(new tessera::Timer());
    quiet->initWithScriptHandler(7, 0);
    // The first update starts the clock and the second is due at once with interval 0, so the path
    // that would send is really taken without an engine.
    quiet->update(0);
    quiet->update(0);
}

}  // namespace

namespace {

// Many targets at a few priorities, scheduled and unscheduled in a random order: every frame runs
// them by priority, equal priorities in scheduling order (checked against a plain model).
TEST_F(SchedulerTest, RandomSchedulingAndRemovalKeepsPriorityThenSchedulingOrder) {
    std::vector<std::string> order;
    std::vector<std::unique_ptr<Target>> targets;
    // Held by unique_ptr, so the test and not the retain count decides when they are destroyed.
    // The scheduler must have let go of them by then.
    for (int i = 0; i < 300; ++i) targets.push_back(std::make_unique<Target>(std::to_string(i), &order));
    std::vector<std::pair<int, Target*>> model;  // (priority, target) in scheduling order
    // A fixed seed makes each run draw the same sequence, so a failing round can be repeated.
    unsigned seed = 12345;
    auto draw = [&seed](unsigned n) {
        // Unsigned arithmetic wraps without undefined behaviour. The upper bits are used because
        // the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 6; ++round) {
        for (auto& target : targets) {
            bool scheduled = scheduler->hasUpdateForTarget(target.get());
            if (!scheduled && draw(3) != 0) {
                // Draws 0 to 6 and shifts it to -3 to 3. Seven priorities for 300 targets force
                // many ties, which is where scheduling order shows.
                int priority = static_cast<int>(draw(7)) - 3;
                scheduler->scheduleUpdateForTarget(target.get(), priority, false);
                model.emplace_back(priority, target.get());
            } else if (scheduled && draw(2) == 0) {
                scheduler->unscheduleUpdateForTarget(target.get());
                // Dropping the pair means that a target scheduled again later is appended at the
                // end, just as the scheduler must place it behind older entries of equal priority.
                std::erase_if(model, [&](const auto& m) { return m.second == target.get(); });
            }
        }
        auto expected = model;
        // Must be the stable sort: it compares priorities only and leaves ties in the order of the
        // model. The copy is sorted so that the model itself keeps scheduling order for the next
        // round.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<std::string> names;
        for (const auto& [priority, target] : expected) names.push_back(target->name);
        order.clear();
        scheduler->update(0.016f);
        EXPECT_EQ(order, names) << "round " << round;
    }
    // Needed before the targets go out of scope, since the vector is destroyed before TearDown
    // resets the scheduler.
    scheduler->unscheduleAll();
}

}  // namespace
