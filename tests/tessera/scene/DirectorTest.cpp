// The director's frame: the order of one frame, scene switches, pause, frame time, the purge, and
// the display link on the run loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "os/foundation/RunLoop.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/base/Array.h"
#include "tessera/director/CCDirectorCaller.h"
#include "tessera/scheduler/Scheduler.h"
#include "tests/tessera/scene/DirectorFixture.h"

using namespace tessera;
using scene_test::Log;
using scene_test::make;
using scene_test::RecordingNode;
using scene_test::RecordingScene;

namespace {

// Runs the director one pass at a time and compares the events of recording nodes and scenes with
// an expected order. Each recorder appends "name.event" to the shared log, so one list shows the
// scheduler update, the scene's enter and exit calls and the draw together. A scene change is
// usually only requested by the call and carried out in the next frame, so tests clear the log,
// make the request, run a frame and then compare. The later tests read frame times from a clock
// set by hand and let the run loop's display link call the director.
class DirectorTest : public scene_test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // A per-frame target that shows where the scheduler update falls in the frame.
        ticker = make<RecordingNode>(&log, "tick");
        // Priority 0 and not paused, so "tick.update" opens the log of an ordinary frame unless an
        // action runs first; paused and purging passes lack it.
        director->getScheduler()->scheduleUpdateForTarget(ticker, 0, false);
    }

    RecordingScene* scene(const char* name) { return make<RecordingScene>(&log, name); }

    RecordingNode* ticker = nullptr;
};

TEST_F(DirectorTest, InitialisedMachineryAndTypeId) {
    EXPECT_NE(director->getActionManager(), nullptr);
    EXPECT_NE(director->getScheduler(), nullptr);
    EXPECT_NE(director->getTouchDispatcher(), nullptr);
    // Nodes are driven by the director's scheduler and action manager.
    Node* node = Node::create();
    EXPECT_EQ(node->getActionManager(), director->getActionManager());
    EXPECT_EQ(node->getScheduler(), director->getScheduler());

    // This is the mangled form used by GCC and Clang: each name part follows its length, 7 for
    // "tessera" and 8 for "Director".
    EXPECT_STREQ(typeid(Director).name(), "N7tessera8DirectorE");
    uint32_t expected = 0;
    // Rebuilds the id from the mangled name: multiply, then xor the next byte, with lower-case
    // letters folded to upper case ('t', 116, becomes 84). Starting at 0, the first step gives
    // just 'N', 78. Unsigned arithmetic wraps at 32 bits, which the result relies on.
    for (const char* p = "N7tessera8DirectorE"; *p; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 32);
        expected = (expected * 16777619u) ^ ch;
    }
    EXPECT_EQ(director->getClassTypeInfo(), expected);
}

TEST_F(DirectorTest, FirstSceneEntersAtTheFirstFrameAfterTheSchedulerUpdate) {
    RecordingScene* a = scene("A");
    director->runWithScene(a);
    // runWithScene() only queues the scene; there is no running scene until a pass has made the
    // switch.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    frame();
    EXPECT_EQ(log, (Log{"tick.update", "A.onEnter", "A.onEnterTransitionDidFinish", "A.draw"}));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(director->getTotalFrames(), 1u);

    // The notification node is drawn after the running scene.
    director->setNotificationNode(make<RecordingNode>(&log, "note"));
    log.clear();
    frame();
    EXPECT_EQ(log, (Log{"tick.update", "A.draw", "note.draw"}));
    director->setNotificationNode(nullptr);
}

TEST_F(DirectorTest, ActionsAreSteppedBeforeEveryOtherUpdate) {
    RecordingScene* a = scene("A");
    director->runWithScene(a);
    frame();
    // The log is cleared after this call and "action" still turns up, so the callback runs in the
    // next frame and not inside runAction().
    a->runAction(CallFunc::create([&] { log.push_back("action"); }));
    log.clear();
    frame();
    EXPECT_EQ(log, (Log{"action", "tick.update", "A.draw"}));
}

TEST_F(DirectorTest, ReplacePushAndPopSwitchAtTheNextFrame) {
    director->runWithScene(scene("A"));
    frame();
    log.clear();

    director->replaceScene(scene("B"));
    // A replaced scene leaves the stack for good, so it gets cleanup after its exit calls.
    EXPECT_TRUE(director->isSendCleanupToScene());
    frame();
    EXPECT_EQ(log, (Log{"tick.update", "A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "B.onEnter",
                        "B.onEnterTransitionDidFinish", "B.draw"}));

    log.clear();
    director->pushScene(scene("C"));
    // B stays on the stack under C, so it exits without cleanup and can enter again when C is
    // popped.
    EXPECT_FALSE(director->isSendCleanupToScene());
    frame();
    EXPECT_EQ(log, (Log{"tick.update", "B.onExitTransitionDidStart", "B.onExit", "C.onEnter",
                        "C.onEnterTransitionDidFinish", "C.draw"}));
    // B and C: A gave up its place when it was replaced.
    EXPECT_EQ(director->getScenesStack()->count(), 2u);

    log.clear();
    director->popScene();
    frame();
    EXPECT_EQ(log, (Log{"tick.update", "C.onExitTransitionDidStart", "C.onExit", "C.cleanup", "B.onEnter",
                        "B.onEnterTransitionDidFinish", "B.draw"}));

    // Popping the last scene ends the director: the next pass purges instead of drawing.
    log.clear();
    director->popScene();
    frame();
    EXPECT_EQ(log, (Log{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup"}));
    // The purge has ended the old director, so the instance is fetched again; its counters and
    // stack start from nothing.
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    EXPECT_EQ(fresh->getScenesStack()->count(), 0u);
}

TEST_F(DirectorTest, PopToALevelCleansTheScenesAboveIt) {
    director->runWithScene(scene("A"));
    director->pushScene(scene("B"));
    director->pushScene(scene("C"));
    // Three scenes were stacked before any pass, so only the top one, C, enters here. That is why
    // A.onEnter appears once after the pop below.
    frame();
    director->popToSceneStackLevel(3);  // not below the stack size: nothing
    director->popToSceneStackLevel(7);
    EXPECT_EQ(director->getScenesStack()->count(), 3u);
    log.clear();
    director->popToRootScene();
    // The running scene leaves at once; the one below it was never entered, it is only cleaned.
    EXPECT_EQ(log, (Log{"C.onExitTransitionDidStart", "C.onExit", "C.cleanup", "B.cleanup"}));
    EXPECT_EQ(director->getScenesStack()->count(), 1u);
    // Cleanup was already sent inside popToRootScene(). With the flag down, the next frame's
    // switch does not send it to C a second time.
    EXPECT_FALSE(director->isSendCleanupToScene());
    log.clear();
    frame();
    EXPECT_EQ(log.back(), "A.draw");
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.onEnter"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.cleanup"), 0);
    // Level 0 ends the director, as does a negative level.
    director->popToSceneStackLevel(-1);
    // Clearing after the call shows that the exit events come from the next pass, not from the
    // call as with popToRootScene().
    log.clear();
    frame();
    EXPECT_EQ(log, (Log{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup"}));
}

TEST_F(DirectorTest, NullScenesAreRefusedAndAReplaceOnAnEmptyStackRunsTheScene) {
    vorta::test::ScopedLogCapture capture;
    director->runWithScene(nullptr);
    director->pushScene(nullptr);
    director->replaceScene(nullptr);
    EXPECT_EQ(director->getScenesStack()->count(), 0u);
    EXPECT_TRUE(capture.contains("Tessera: Director::pushScene: the scene is null"));
    EXPECT_TRUE(capture.contains("Tessera: Director::replaceScene: the scene is null"));
    // With nothing to replace, the scene becomes the first entry, so the stack holds one scene
    // without a runWithScene() call.
    director->replaceScene(scene("A"));
    frame();
    EXPECT_EQ(director->getScenesStack()->count(), 1u);
    EXPECT_EQ(log.back(), "A.draw");
}

TEST_F(DirectorTest, PauseSlowsTheLinkAndSkipsUpdatesResumeStartsTheClockAfresh) {
    director->runWithScene(scene("A"));
    frame();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    EXPECT_EQ(caller->getInterval(), 1);

    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    // The caller counts in screen refreshes: 0.25 s at 60 a second is 15, while 1/60 s is 1.
    EXPECT_EQ(caller->getInterval(), 15);
    log.clear();
    frame(0.25);
    EXPECT_EQ(log, (Log{"A.draw"}));  // drawn, but no scheduler update

    frame(2.0);
    director->resume();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(caller->getInterval(), 1);
    // The two seconds spent paused are dropped: the delta is zero as soon as resume() returns,
    // before another frame runs.
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    log.clear();
    frame(0.1);  // measured from the moment of resuming
    EXPECT_NEAR(director->getDeltaTime(), 0.1f, 1e-4);
    EXPECT_EQ(log, (Log{"tick.update", "A.draw"}));
}

TEST_F(DirectorTest, FrameTimeHasNoUpperClampAndNeverGoesNegative) {
    director->runWithScene(scene("A"));
    frame(0.5);
    EXPECT_NEAR(director->getDeltaTime(), 0.5f, 1e-4);  // measured from runWithScene
    frame(3.0);                                          // a stall
    EXPECT_NEAR(director->getDeltaTime(), 3.0f, 1e-4);

    // The raw difference would be about -10 s; the director reports 0 instead of passing a
    // negative step on.
    clock.clock().setWallClock(clock.clock().unixTime() - 10);  // the clock steps back
    frame(0.0);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);

    frame(0.5);
    clock.clock().failNextTimeOfDay();  // a failing read: 0, and the last update stays
    // Called directly, so no clock time passes in the failing pass. The next frame then measures
    // 0.25 s from the last good reading.
    director->mainLoop();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    frame(0.25);
    EXPECT_NEAR(director->getDeltaTime(), 0.25f, 1e-4);

    // The flag lasts for one frame: it swallows the 1 s step and clears itself. The frame after
    // measures 0.2 s, not 1.2 s.
    director->setNextDeltaTimeZero(true);
    frame(1.0);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    EXPECT_FALSE(director->isNextDeltaTimeZero());
    frame(0.2);
    EXPECT_NEAR(director->getDeltaTime(), 0.2f, 1e-4);
}

TEST_F(DirectorTest, TheDisplayLinkOnTheRunLoopDrivesTheMainLoop) {
    os::RunLoop& loop = os::RunLoop::main();
    director->runWithScene(scene("A"));
    EXPECT_TRUE(CCDirectorCaller::sharedDirectorCaller()->isRunning());
    loop.advance(1.0 / 60);
    EXPECT_EQ(director->getTotalFrames(), 1u);
    // Five refreshes at interval 1 add five frames to the first, making 6.
    loop.advance(5.0 / 60);
    EXPECT_EQ(director->getTotalFrames(), 6u);
    EXPECT_NEAR(director->getDeltaTime(), 1.0f / 60, 1e-4);

    director->pause();  // 15 refreshes a frame
    // 0.25 s is exactly 15 refreshes, so one paused frame is due and the count goes from 6 to 7.
    loop.advance(0.25);
    EXPECT_EQ(director->getTotalFrames(), 7u);
    director->resume();

    director->stopAnimation();  // the link keeps firing, nothing is drawn
    loop.advance(0.5);
    EXPECT_EQ(director->getTotalFrames(), 7u);
    director->startAnimation();
    // One refresh is enough for a frame, so the interval is back to 1 after the pause and the
    // stop.
    loop.advance(1.0 / 60);
    EXPECT_EQ(director->getTotalFrames(), 8u);

    // end(): the next pass purges the director and takes the link down.
    director->end();
    loop.advance(1.0 / 60);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
    // A further second, 60 refreshes long, leaves the count at 0.
    loop.advance(1.0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
}

}  // namespace
