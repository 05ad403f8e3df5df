// The action manager's walk under re-entrancy: actions that remove themselves, their target's
// actions or other actions while being stepped, and targets added during the walk.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tessera/actions/ActionManager.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Set.h"
#include "tests/tessera/actions/NodeFixture.h"

using namespace tessera;
using actions_test::Log;
using actions_test::ProbeInstant;
using actions_test::ProbeInterval;

namespace {

class ActionManagerTest : public actions_test::NodeFixture {
protected:
    void SetUp() override {
        NodeFixture::SetUp();
        b = Node::create();
    }
    void TearDown() override {
        b.reset();
        NodeFixture::TearDown();
    }

    ProbeInterval* probe(const char* name, float duration = 1.0f) {
        return ProbeInterval::create(&log, name, duration);
    }

    // The fixture's node is the first target, `a`.
    Retained<Node>& a = node;
    Retained<Node> b;
    Log log;
};

TEST_F(ActionManagerTest, NewEntryTakesThePausedFlagAndKeepsIt) {
    manager->addAction(probe("p1"), a, true);
    manager->addAction(probe("p2"), a, false);  // the entry stays paused
    log.clear();
    manager->update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 2u);

    manager->resumeTarget(a);
    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"p1.update(0)", "p2.update(0)"}));

    // Null action or target: nothing added, nothing started.
    log.clear();
    manager->addAction(nullptr, a, false);
    manager->addAction(probe("p3"), nullptr, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionManagerTest, ActionRemovingItselfIsReleasedAfterItsStepNotStoppedAndTheNextStillRuns) {
    bool destroyed = false;
    ProbeInterval* self = probe("self");
    self->destroyed = &destroyed;
    self->onUpdate = [&](float) { a->stopAction(self); };
    a->setActionManager(manager);
    manager->addAction(self, a, false);
    manager->addAction(probe("next"), a, false);
    pool.drain();  // only the manager holds the actions now
    log.clear();

    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"self.update(0)", "next.update(0)"}));  // no "self.stop"
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1u);
}

TEST_F(ActionManagerTest, UpdateFromAStepPassesOverOnlyTheActionsWhoseStepsRunOutside) {
    // `outer` runs the nested update from its step; `self` first removes itself, then does the
    // same: in both, every other action of the target is stepped by the nested walk.
    ProbeInterval* before = probe("before");
    ProbeInterval* outer = probe("outer");
    ProbeInterval* self = probe("self");
    bool nest = true;
    outer->onUpdate = [&](float) {
        if (!nest) return;
        nest = false;
        manager->update(0.1f);
    };
    self->onUpdate = [&](float) {
        if (!nest) return;
        nest = false;
        manager->removeAction(self);
        manager->update(0.1f);
    };
    for (ProbeInterval* action : {before, outer, self}) manager->addAction(action, a, false);
    manager->update(0.1f);  // the first ticks, nested once
    EXPECT_EQ(log, (Log{"before.start", "outer.start", "self.start", "before.update(0)", "outer.update(0)",
                        "before.update(0.1)", "self.update(0)", "self.update(0.1)"}));

    log.clear();
    nest = true;
    outer->onUpdate = nullptr;
    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"before.update(0.2)", "outer.update(0.1)", "self.update(0.2)", "before.update(0.3)",
                        "outer.update(0.2)"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 2u);
}

TEST_F(ActionManagerTest, ManyActionsOnOneTargetStepInOrderThroughRemovalsAndAdditions) {
    std::vector<ProbeInterval*> probes;
    for (const char* name : {"p0", "p1", "p2", "p3", "p4"}) {
        probes.push_back(probe(name));
        manager->addAction(probes.back(), a, false);
    }
    // p1's step removes p0 and p3 and adds p5 behind the others.
    bool once = true;
    probes[1]->onUpdate = [&](float) {
        if (!std::exchange(once, false)) return;
        manager->removeAction(probes[0]);
        manager->removeAction(probes[3]);
        manager->addAction(probe("p5"), a, false);
    };
    log.clear();
    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"p0.update(0)", "p1.update(0)", "p5.start", "p2.update(0)", "p4.update(0)", "p5.update(0)"}));
    log.clear();
    manager->removeAllActionsFromTarget(a);
    manager->addAction(probe("q"), a, false);
    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"q.start", "q.update(0)"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1u);
}

TEST_F(ActionManagerTest, CallbackEmptyingItsOwnTargetKeepsTheEntryUntilTheVisitEnds) {
    // Removes every action of `a`; then, in the second run, also adds a new one to `a`.
    bool addNew = false;
    auto body = [&] {
        manager->removeAllActionsFromTarget(a);
        if (addNew) manager->addAction(probe("late"), a, false);
    };
    manager->addAction(CallFunc::create(body), a, false);
    manager->addAction(probe("after"), a, false);
    log.clear();
    manager->update(0.1f);
    EXPECT_TRUE(log.empty());  // "after" was removed before its turn
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);

    addNew = true;
    manager->addAction(CallFunc::create(body), a, false);
    log.clear();
    manager->update(0.1f);
    // The entry stays with the new action (the walk has already passed its slot).
    EXPECT_EQ(log, (Log{"late.start"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1u);
}

TEST_F(ActionManagerTest, FirstActionRemovingItselfAndTheOtherEndsTheWalk) {
    ProbeInterval* second = probe("second");
    ProbeInterval* first = probe("first");
    first->onUpdate = [&](float) {
        manager->removeAction(first);
        manager->removeAction(second);
    };
    manager->addAction(first, a, false);
    manager->addAction(second, a, false);
    log.clear();
    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"first.update(0)"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
    // The emptied entry is gone: a new action on `a` makes a new entry with the flag given now.
    manager->addAction(probe("again"), a, true);
    log.clear();
    manager->update(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionManagerTest, WalkOrderAcrossTargetsAndActionsAddedDuringIt) {
    Node* c = Node::create();
    ProbeInterval* pa = probe("a");
    pa->onUpdate = [&](float t) {
        if (t == 0.0f) {
            manager->addAction(probe("c"), c, false);    // new target: visited in this pass
            manager->addAction(probe("a3"), a, false);  // the target being visited: this pass
        }
    };
    ProbeInterval* pb = probe("b");
    pb->onUpdate = [&](float t) {
        if (t == 0.0f) manager->addAction(probe("a2"), a, false);  // visited target: next pass
    };
    manager->addAction(pa, a, false);
    manager->addAction(pb, b, false);
    log.clear();
    manager->update(0.25f);
    EXPECT_EQ(log, (Log{"a.update(0)", "c.start", "a3.start", "a3.update(0)", "b.update(0)", "a2.start",
                        "c.update(0)"}));
    log.clear();
    manager->update(0.25f);
    EXPECT_EQ(log, (Log{"a.update(0.25)", "a3.update(0.25)", "a2.update(0)", "b.update(0.25)", "c.update(0.25)"}));
}

TEST_F(ActionManagerTest, FinishedActionIsStoppedThenRemovedAndReleased) {
    bool destroyed = false;
    ProbeInterval* p = probe("p", 0.5f);
    p->destroyed = &destroyed;
    manager->addAction(p, a, false);
    pool.drain();
    manager->update(0.5f);
    log.clear();
    manager->update(0.5f);
    EXPECT_EQ(log, (Log{"p.update(1)", "p.stop"}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
}

TEST_F(ActionManagerTest, FinishedActionWhoseStopEmptiesItsTargetIsReleased) {
    bool destroyed = false;
    ProbeInterval* p = probe("p", 0.1f);
    p->destroyed = &destroyed;
    p->onStop = [&] { manager->removeAllActionsFromTarget(a); };
    manager->addAction(p, a, false);
    manager->addAction(probe("q"), a, false);
    pool.drain();
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(actions_test::countOf(log, "p.stop"), 1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
}

TEST_F(ActionManagerTest, FinishedActionWhoseOriginalTargetChangedIsStillRemoved) {
    // Filed under `a`, then pointed at `b` (scripts can do this): it is removed from the entry
    // being visited, so it fires once.
    ProbeInstant* fire = ProbeInstant::create(&log, "fire");
    manager->addAction(fire, a, false);
    fire->setOriginalTarget(b);
    for (int frame = 0; frame < 4; ++frame) manager->update(0.1f);
    EXPECT_EQ(actions_test::countOf(log, "fire.fire"), 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
}

TEST_F(ActionManagerTest, TagLookupAndRemovalFollowTheOriginalTarget) {
    ProbeInterval* first = probe("first");
    ProbeInterval* second = probe("second");
    first->setTag(7);
    second->setTag(7);
    manager->addAction(first, a, false);
    manager->addAction(second, a, false);
    EXPECT_EQ(manager->getActionByTag(7, a), first);  // the one added first
    EXPECT_EQ(manager->getActionByTag(8, a), nullptr);
    EXPECT_EQ(manager->getActionByTag(7, b), nullptr);

    // Moved to another target, it is still filed (and found for removal) under its original one.
    first->setTarget(b);
    manager->removeActionByTag(7, b);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 2u);
    manager->removeActionByTag(7, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1u);
    EXPECT_EQ(manager->getActionByTag(7, a), second);

    // A negative tag and its unsigned form are the same 32 bits.
    second->setTag(-2);
    EXPECT_EQ(manager->getActionByTag(0xFFFFFFFEu, a), second);

    manager->removeAction(first);  // no longer held: nothing
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1u);
}

TEST_F(ActionManagerTest, PauseAllThenResumeTargetsRestoresExactlyTheRunningOnes) {
    Node* c = Node::create();
    manager->addAction(probe("a"), a, false);
    manager->addAction(probe("b"), b, true);
    manager->addAction(probe("c"), c, false);
    Set* paused = manager->pauseAllRunningActions();
    EXPECT_EQ(paused->count(), 2);
    EXPECT_TRUE(paused->containsObject(a));
    EXPECT_TRUE(paused->containsObject(c));
    log.clear();
    manager->update(0.1f);
    EXPECT_TRUE(log.empty());
    manager->resumeTargets(paused);
    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"a.update(0)", "c.update(0)"}));
}

TEST_F(ActionManagerTest, DestroyingTheManagerReleasesActionsWithoutStoppingThemAndReleasesTargets) {
    Retained<Node> c = adoptRetained(new Node());
    bool destroyed = false;
    ProbeInterval* p = probe("p");
    p->destroyed = &destroyed;
    manager->addAction(p, c, false);
    pool.drain();
    EXPECT_EQ(c->retainCount(), 2u);
    log.clear();
    manager = adoptRetained(new ActionManager());
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.empty());  // not stopped
    EXPECT_EQ(c->retainCount(), 1u);
}

TEST_F(ActionManagerTest, NodeSendsItsActionsToItsOwnManager) {
    a->setActionManager(manager);
    ProbeInterval* p = probe("p");
    EXPECT_EQ(a->runAction(p), p);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);  // paused: the node is not running
    p->setTag(3);
    EXPECT_EQ(a->getActionByTag(3), p);
    log.clear();
    manager->update(0.1f);
    EXPECT_TRUE(log.empty());
    a->onEnter();  // resumes the entry
    manager->update(0.1f);
    EXPECT_EQ(log, (Log{"p.update(0)"}));
    a->stopActionByTag(3);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);

    // Handing the node another manager removes its actions from the old one.
    a->runAction(probe("q"));
    Retained<ActionManager> other = adoptRetained(new ActionManager());
    a->setActionManager(other);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
    a->onExit();
    a->setActionManager(manager);
}

}  // namespace
