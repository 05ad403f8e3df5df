// Containers and walkers releasing objects whose destructors reach back into them: every element
// must be removed and released exactly once, and a walk must survive the removal of the entry it
// would visit next (or, for the action manager, a nested update from inside a step).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tessera/actions/ActionManager.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/Retained.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"

namespace {

using namespace tessera;

// A node that counts its destructions and runs `onDestroy` from its destructor.
class Doomed : public Node {
public:
    explicit Doomed(int* destroyed) : _destroyed(destroyed) {}
    ~Doomed() override {
        ++*_destroyed;
        if (onDestroy) onDestroy();
    }
    void tick(float) {
        if (onTick) onTick();
    }

    std::function<void()> onDestroy;
    std::function<void()> onTick;

private:
    int* _destroyed;
};

// Two objects held only by the container under test once the row has set it up; the first one's
// destructor removes the second from that container.
struct Pair {
    int firstDestroyed = 0;
    int secondDestroyed = 0;
    Retained<Doomed> firstRef = adoptRetained(new Doomed(&firstDestroyed));
    Retained<Doomed> secondRef = adoptRetained(new Doomed(&secondDestroyed));
    Doomed* first = firstRef.get();
    Doomed* second = secondRef.get();
    // The test gives up its own references: the container now holds the only ones.
    void handOver() {
        firstRef.reset();
        secondRef.reset();
    }
};

const SEL_SCHEDULE kTick = schedule_selector(Doomed::tick);

struct Case {
    const char* name;
    std::function<void(Pair&)> run;
};

void dictionary(Pair& p, bool destroy) {
    Retained<Dictionary> owner = adoptRetained(new Dictionary());
    Dictionary* dictionary = owner.get();
    dictionary->setObject(p.first, "a");
    dictionary->setObject(p.second, "b");
    dictionary->setObject(Node::create(), "c");
    p.first->onDestroy = [=] { dictionary->removeObjectForKey("b"); };
    p.handOver();
    if (!destroy) {
        dictionary->removeAllObjects();
        EXPECT_EQ(dictionary->count(), 0u);
    }
    owner.reset();
}

// Both hold timers (or per-frame updates, with `updates`) on `scheduler`.
void schedule(Pair& p, Scheduler* scheduler, bool updates, int priority = 0) {
    for (Doomed* target : {p.first, p.second}) {
        if (updates)
            scheduler->scheduleUpdateForTarget(target, priority, false);
        else
            scheduler->scheduleCallbackForTarget(kTick, target, 0.0f, false);
    }
    Doomed* second = p.second;
    p.first->onDestroy = [=] { scheduler->unscheduleAllCallbacksForTarget(second); };
    p.handOver();
}

// Schedules both on a new scheduler (updates at priority 5), runs `end` on it, then destroys it.
void scheduler(Pair& p, bool updates, const std::function<void(Scheduler*)>& end) {
    Retained<Scheduler> owner = adoptRetained(new Scheduler());
    schedule(p, owner.get(), updates, 5);
    end(owner.get());
    owner.reset();
}

// Each target runs one action on `manager`; the first one's destructor removes the second's.
void runActions(Pair& p, ActionManager* manager, const std::function<void()>& firstBody) {
    manager->addAction(CallFunc::create(firstBody), p.first, false);
    manager->addAction(CallFunc::create([] {}), p.second, false);
    Doomed* second = p.second;
    p.first->onDestroy = [=] { manager->removeAllActionsFromTarget(second); };
    p.handOver();
    PoolManager::sharedPoolManager()->pop();
}

const Case kCases[] = {
    {"DictionaryDestroyed", [](Pair& p) { dictionary(p, true); }},
    {"DictionaryRemoveAllObjects", [](Pair& p) { dictionary(p, false); }},
    {"SchedulerUnscheduleAllTimers", [](Pair& p) { scheduler(p, false, [](Scheduler* s) { s->unscheduleAll(); }); }},
    {"SchedulerUnscheduleAllUpdates", [](Pair& p) { scheduler(p, true, [](Scheduler* s) { s->unscheduleAll(); }); }},
    {"SchedulerUnscheduleWithMinPriority",
     [](Pair& p) { scheduler(p, true, [](Scheduler* s) { s->unscheduleAllCallbacksWithMinPriority(1); }); }},
    {"SchedulerDestroyed", [](Pair& p) { scheduler(p, false, [](Scheduler*) {}); }},
    {"SchedulerUpdateRemovesASalvagedRecord",
     [](Pair& p) {
         Retained<Scheduler> owner = adoptRetained(new Scheduler());
         Scheduler* s = owner.get();
         Doomed* first = p.first;
         // Its only timer unschedules itself: the record goes at the end of its visit, releasing
         // the target, whose destructor removes the record after it.
         first->onTick = [=] { s->unscheduleCallbackForTarget(kTick, first); };
         schedule(p, s, false);
         s->update(0.1f);  // first update of each timer: nothing fires yet
         s->update(0.1f);
         EXPECT_EQ(p.firstDestroyed, 1);
         EXPECT_EQ(p.secondDestroyed, 1);
     }},
    {"ActionManagerRemoveAllActions",
     [](Pair& p) {
         Retained<ActionManager> manager = adoptRetained(new ActionManager());
         runActions(p, manager, [] {});
         manager->removeAllActions();
         manager.reset();
     }},
    {"ActionManagerDestroyed",
     [](Pair& p) {
         Retained<ActionManager> manager = adoptRetained(new ActionManager());
         runActions(p, manager, [] {});
         manager.reset();
     }},
    {"ActionManagerUpdateRemovesAnEmptiedEntry",
     [](Pair& p) {
         Retained<ActionManager> owner = adoptRetained(new ActionManager());
         ActionManager* manager = owner.get();
         Doomed* first = p.first;
         // Empties its own target's entry: the entry goes at the end of its visit, releasing the
         // target, whose destructor removes the entry after it.
         runActions(p, manager, [=] { manager->removeAllActionsFromTarget(first); });
         manager->update(0.1f);
         EXPECT_EQ(p.firstDestroyed, 1);
         EXPECT_EQ(p.secondDestroyed, 1);
     }},
};

// Test names carry the row's name; so does the printed parameter.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ReentrantTeardownTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReentrantTeardownTest, EveryObjectIsReleasedExactlyOnce) {
    Pair pair;
    GetParam().run(pair);
    EXPECT_EQ(pair.firstDestroyed, 1);
    EXPECT_EQ(pair.secondDestroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(Walks, ReentrantTeardownTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A script may call the manager's update from inside an action's callback. The nested walk must
// not step (and so finish and release) the action whose step is still running, and the outer walk
// goes on soundly afterwards.
TEST(ReentrantActionManagerTest, UpdateCalledFromInsideAStepLeavesTheRunningActionToTheOuterWalk) {
    Retained<ActionManager> owner = adoptRetained(new ActionManager());
    ActionManager* manager = owner.get();
    Retained<Node> node{Node::create()};
    int calls = 0;
    int nestedAfterCalls = 0;
    manager->addAction(CallFunc::create([&] {
                           ++calls;
                           manager->update(0.0f);
                       }),
                       node, false);
    manager->addAction(CallFunc::create([&] { ++nestedAfterCalls; }), node, false);
    PoolManager::sharedPoolManager()->pop();  // the manager alone holds the actions

    manager->update(0.1f);
    EXPECT_EQ(calls, 1);
    // The nested walk fired and removed the second one; the outer walk found it gone.
    EXPECT_EQ(nestedAfterCalls, 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    manager->update(0.1f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
