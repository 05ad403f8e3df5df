/*
 * Drives TouchDispatcher with delegates that write each callback into one shared log, so a test
 * can compare who was called, with which touches and in what order, as a list of strings. Targeted
 * delegates are asked touch by touch and claim by returning true; standard ones get the remaining
 * touches as a set. The fixture owns delegates and touches and takes them down in a fixed order,
 * because handlers hold references to delegates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Set.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDelegate.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/input/TouchHandler.h"
#include "tests/tessera/frame/FrameTestSupport.h"

namespace {

using tessera::adoptRetained;
using tessera::Retained;
using tessera::Set;
using tessera::Touch;
using tessera::TouchDispatcher;

// Records its callbacks and answers ccTouchBegan with claims. Being a reference-counted Object, it
// also lets tests see through retainCount who still holds it.
class Delegate : public tessera::Object, public tessera::TouchDelegate {
public:
    // The log is kept by reference and must outlive the delegate.
    Delegate(std::string name, std::vector<std::string>& log, bool claims = true)
        : name(std::move(name)), log(log), claims(claims) {}
    // onBegan runs before claims is read, so the hook can still change the answer for the touch
    // being asked about.
    bool ccTouchBegan(Touch* t, void*) override {
        record("began", t->getID());
        if (onBegan) onBegan();
        return claims;
    }
    void ccTouchMoved(Touch* t, void*) override { record("moved", t->getID()); }
    void ccTouchEnded(Touch* t, void*) override { record("ended", t->getID()); }
    void ccTouchCancelled(Touch* t, void*) override { record("cancelled", t->getID()); }
    void ccTouchesBegan(Set* s, void*) override { recordSet("Began", s); }
    void ccTouchesMoved(Set* s, void*) override { recordSet("Moved", s); }
    void ccTouchesEnded(Set* s, void*) override { recordSet("Ended", s); }
    void ccTouchesCancelled(Set* s, void*) override { recordSet("Cancelled", s); }

    void record(const char* what, int id) { log.push_back(name + "." + what + "(" + std::to_string(id) + ")"); }
    // Writes the ids without a separator, in the set's order: touches 0 and 1 give "01". That
    // stays readable only for one-digit ids.
    void recordSet(const char* what, Set* s) {
        std::string ids;
        for (tessera::Object* o : *s) ids += std::to_string(static_cast<Touch*>(o)->getID());
        log.push_back(name + ".touches" + what + "(" + ids + ")");
    }

    std::string name;
    std::vector<std::string>& log;
    bool claims;
    // Called from ccTouchBegan only, once per touch; the set callbacks do not run it.
    std::function<void()> onBegan;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    vorta::test::ScopedAutoreleasePool pool;
    void SetUp() override {
        dispatcher->init();
        touches[0] = adoptRetained(new Touch());
        touches[1] = adoptRetained(new Touch());
        // Sets iterate in address order: make slot 0 the first.
        if (touches[1].get() < touches[0].get()) std::swap(touches[0], touches[1]);
        // Runs after the swap above, so that a touch's id equals its slot: slot 1 gets id 1 at
        // (10, 20).
        for (int i = 0; i < 2; ++i) touches[i]->setTouchInfo(i, 10.0f * i, 20.0f * i);
    }
    // The order matters: the dispatcher lets go of its handlers, then the pool frees autoreleased
    // sets and handlers, and only then do the delegates lose the reference held here.
    void TearDown() override {
        dispatcher.reset();
        for (Retained<Touch>& t : touches) t.reset();
        pool.drain();
        for (Delegate* d : delegates) d->release();
    }
    // Delegates outlive the dispatcher and the autoreleased handlers.
    Delegate& make(const char* name, bool claims = true) {
        // The reference from new belongs to the list until TearDown. The list stores pointers, so
        // a Delegate& handed out stays valid when it grows.
        delegates.push_back(new Delegate(name, log, claims));
        return *delegates.back();
    }
    std::vector<Delegate*> delegates;
    // A set of the given touches (by slot).
    Set* set(std::initializer_list<int> slots) {
        // Autoreleased: the set lasts until the pool is drained, so callers pass it on without
        // releasing it.
        Set* s = Set::create();
        for (int i : slots) s->addObject(touches[i]);
        return s;
    }
    Retained<TouchDispatcher> dispatcher = adoptRetained(new TouchDispatcher());
    Retained<Touch> touches[2];
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, ASwallowedClaimNeverReachesLaterDelegates) {
    Delegate& a = make("A");
    Delegate& b = make("B");
    dispatcher->addTargetedDelegate(&b, 0, false);
    // Added second but asked first, because the lower number goes first. Its true argument makes a
    // claimed touch stop here, so B sees neither the beginning nor the end of touch 0.
    dispatcher->addTargetedDelegate(&a, -128, true);
    dispatcher->touchesBegan(set({0}), nullptr);
    dispatcher->touchesEnded(set({0}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A.began(0)", "A.ended(0)"}));

    log.clear();
    // Swallowing needs a claim: once A declines, touch 1 goes on to B, and only B, which claimed
    // it, gets the move.
    a.claims = false;
    dispatcher->touchesBegan(set({1}), nullptr);
    dispatcher->touchesMoved(set({1}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A.began(1)", "B.began(1)", "B.moved(1)"}));
}

TEST_F(TouchDispatcherTest, StandardDelegatesGetTheTouchesLeftAndNothingWhenNoneIsLeft) {
    Delegate& swallower = make("T");
    Delegate& standard = make("S");
    // Registered before the targeted delegate at the same priority, yet called after it: targeted
    // handlers go first whatever the order of registration.
    dispatcher->addStandardDelegate(&standard, 0);
    dispatcher->addTargetedDelegate(&swallower, 0, true);
    // claims starts false, so touch 0 flips it to true and is swallowed, and touch 1 flips it back
    // and is left for S.
    swallower.onBegan = [&] { swallower.claims = !swallower.claims; };  // claims touch 0 only
    swallower.claims = false;
    dispatcher->touchesBegan(set({0, 1}), nullptr);
    // The set handed on is a copy without the swallowed touch.
    EXPECT_EQ(log, (std::vector<std::string>{"T.began(0)", "T.began(1)", "S.touchesBegan(1)"}));

    log.clear();
    dispatcher->touchesEnded(set({0}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"T.ended(0)"}));  // the standard delegate is not called at all
}

// A declined touch is not remembered for the delegate, so its later moves and cancellation are not
// delivered, even though the delegate was added as a swallowing one.
TEST_F(TouchDispatcherTest, UnclaimedTouchesNeverReachTargetedMovesAndEnds) {
    Delegate& a = make("A", false);
    dispatcher->addTargetedDelegate(&a, 0, true);
    dispatcher->touchesBegan(set({0}), nullptr);
    dispatcher->touchesMoved(set({0}), nullptr);
    dispatcher->touchesCancelled(set({0}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A.began(0)"}));
}

// All three decline, so the touch travels the whole list and the log shows the full order:
// priority 1, then the two with 5, the later one first.
TEST_F(TouchDispatcherTest, AmongEqualPrioritiesTheLatestIsAskedFirst) {
    Delegate& first = make("first", false);
    Delegate& second = make("second", false);
    Delegate& low = make("low", false);
    dispatcher->addTargetedDelegate(&first, 5, false);
    dispatcher->addTargetedDelegate(&low, 1, false);
    dispatcher->addTargetedDelegate(&second, 5, false);
    // Had this second registration counted, "second" would have priority -1 and be asked before
    // "low".
    dispatcher->addTargetedDelegate(&second, -1, false);  // a delegate is registered once
    dispatcher->touchesBegan(set({0}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"low.began(0)", "second.began(0)", "first.began(0)"}));

    log.clear();
    // Priority 0 moves "first" ahead of "low" with 1, so the list must be sorted again before the
    // next dispatch.
    dispatcher->setPriority(0, &first);
    dispatcher->touchesBegan(set({1}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first.began(1)", "low.began(1)", "second.began(1)"}));
    EXPECT_EQ(dispatcher->handlerForDelegate(&first)->getPriority(), 0);
}

TEST_F(TouchDispatcherTest, ChangesMadeDuringADispatchApplyWhenItEnds) {
    Delegate& self = make("self", false);
    Delegate& added = make("added", false);
    Delegate& transient = make("transient", false);
    dispatcher->addTargetedDelegate(&self, 0, false);
    // Runs once for each of the two touches, so every request here is made twice; the checks below
    // also show that the repeats do no harm, with one handler left for "added".
    self.onBegan = [&] {
        dispatcher->removeDelegate(&self);
        dispatcher->addTargetedDelegate(&added, 0, false);
        dispatcher->addTargetedDelegate(&transient, 0, false);
        dispatcher->removeDelegate(&transient);  // added and removed within one dispatch
        EXPECT_TRUE(dispatcher->isLocked());
        EXPECT_NE(dispatcher->handlerForDelegate(&self), nullptr);  // still there while locked
    };
    dispatcher->touchesBegan(set({0, 1}), nullptr);
    // self was asked for both touches; the additions were not asked during that dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"self.began(0)", "self.began(1)"}));
    EXPECT_EQ(dispatcher->handlerForDelegate(&self), nullptr);
    EXPECT_EQ(dispatcher->handlerForDelegate(&transient), nullptr);
    ASSERT_NE(dispatcher->handlerForDelegate(&added), nullptr);
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    // Handlers waiting in the pool still hold their delegates, so the counts are right only after
    // draining. The one reference left is the fixture's own.
    pool.drain();
    EXPECT_EQ(transient.retainCount(), 1u);
    EXPECT_EQ(self.retainCount(), 1u);
    EXPECT_EQ(added.retainCount(), 2u);  // held by its handler
}

TEST_F(TouchDispatcherTest, RemoveAllDuringADispatchAndDispatchSwitchedOff) {
    Delegate& a = make("A", false);
    Delegate& s = make("S");
    dispatcher->addTargetedDelegate(&a, 0, false);
    dispatcher->addStandardDelegate(&s, 0);
    // The removal waits for the end of the dispatch: S, whose turn comes after A's, still gets the
    // touch, and both lists are empty afterwards.
    a.onBegan = [&] { dispatcher->removeAllHandlers(); };
    dispatcher->touchesBegan(set({0}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A.began(0)", "S.touchesBegan(0)"}));
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);

    log.clear();
    dispatcher->addStandardDelegate(&s, 0);
    dispatcher->setDispatchEvents(false);
    dispatcher->touchesBegan(set({0}), nullptr);
    EXPECT_TRUE(log.empty());
}

// The first call leaves the previous point at (0, 0), the old current one, and fixes the start.
// The second shifts (10, 20) into previous and leaves the start alone.
TEST(TouchTest, SetTouchInfoKeepsStartAndPreviousPoints) {
    Touch touch;
    touch.setTouchInfo(3, 10, 20);
    EXPECT_EQ(touch.getID(), 3);
    EXPECT_EQ(touch.getStartLocationInView(), tessera::Point(10, 20));
    EXPECT_EQ(touch.getPreviousLocationInView(), tessera::Point(0, 0));
    touch.setTouchInfo(3, 15, 25);
    EXPECT_EQ(touch.getLocationInView(), tessera::Point(15, 25));
    EXPECT_EQ(touch.getPreviousLocationInView(), tessera::Point(10, 20));
    EXPECT_EQ(touch.getStartLocationInView(), tessera::Point(10, 20));
}

}  // namespace
