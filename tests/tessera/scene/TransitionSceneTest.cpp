// The hand-over between the director and a transition: the events of both scenes, touch blocking,
// the draw order, the reset at finish, and pushed versus replaced transitions.
#include <gtest/gtest.h>

#include <algorithm>

#include "tessera/actions/DelayTime.h"
#include "tessera/base/Array.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/scene/TransitionSceneOriented.h"
#include "tests/tessera/scene/DirectorFixture.h"

using namespace tessera;
using scene_test::Log;
using scene_test::make;
using scene_test::RecordingScene;
using scene_test::RecordingTransition;

namespace {

// Runs transitions through the real director, one frame at a time, and reads from the shared log
// which scene was told what and in which order. A scene change asked for between frames takes
// effect in the next one, so the log is cleared after the request and read after the frame. Tests
// that need the end of a transition call finish() instead of waiting out its duration, then need
// two more frames: one starts the timer, the next makes the switch.
class TransitionSceneTest : public scene_test::DirectorFixture {
protected:
    RecordingScene* scene(const char* name) { return make<RecordingScene>(&log, name); }
    bool touchesOn() { return Director::getInstance()->getTouchDispatcher()->isDispatchingEvents(); }
};

TEST_F(TransitionSceneTest, ReplacedTransitionRunToItsEnd) {
    RecordingScene* a = scene("A");
    director->runWithScene(a);
    frame();
    // Switched on explicitly, so that finding it off during the transition and on again afterwards
    // is the transition's doing.
    director->getTouchDispatcher()->setDispatchEvents(true);
    RecordingScene* b = scene("B");
    RecordingTransition* t = RecordingTransition::create(&log, "T", 1.0f, b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getOutScene(), a);  // fixed when the transition is made
    EXPECT_EQ(t->getInScene(), b);

    director->replaceScene(t);
    log.clear();
    frame();
    // No exit events for A from the director: the transition sends them.
    EXPECT_EQ(log, (Log{"T.onEnter", "A.onExitTransitionDidStart", "B.onEnter", "T.onEnterTransitionDidFinish",
                        "T.draw", "A.draw", "B.draw"}));
    EXPECT_FALSE(touchesOn());

    // Gives the scenes values that finish() has to undo: position and scale on the outgoing one,
    // rotation and visibility on the incoming one.
    a->setPosition(Point(50, 60));
    a->setScale(3);
    b->setRotation(45);
    b->setVisible(false);
    t->finish();
    for (Scene* s : {static_cast<Scene*>(a), static_cast<Scene*>(b)}) {
        EXPECT_EQ(s->getPosition(), Point::ZERO);
        EXPECT_EQ(s->getScale(), 1.0f);
        EXPECT_EQ(s->getRotation(), 0.0f);
    }
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());  // visible again only when the switch is made

    // The switch waits for the scheduler to fire the transition's timer (its first update only
    // starts the timer's clock).
    log.clear();
    frame();
    EXPECT_EQ(log, (Log{"T.draw", "B.draw"}));
    EXPECT_EQ(director->getRunningScene(), t);

    a->retain();  // to look at it after the transition has let it go
    log.clear();
    // The transition passes on the exit it receives: the outgoing scene leaves inside T.onExit,
    // and the incoming one then learns that its entry is complete. The cleanup of A follows that
    // of T because the replaced scene will not come back.
    frame();
    EXPECT_EQ(log, (Log{"T.onExitTransitionDidStart", "T.onExit", "A.onExit", "B.onEnterTransitionDidFinish",
                        "T.cleanup", "A.cleanup", "B.draw"}));
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_TRUE(touchesOn());
    // B has taken the transition's place, which had taken A's, so one entry is left.
    EXPECT_EQ(director->getScenesStack()->count(), 1u);
    a->release();
}

TEST_F(TransitionSceneTest, PushedTransitionLeavesTheOutgoingSceneIntactForPop) {
    RecordingScene* a = scene("A");
    director->runWithScene(a);
    frame();
    // Far longer than the few frames run here, so the action can disappear only through a cleanup
    // of A.
    a->runAction(DelayTime::create(100));
    director->pushScene(RecordingTransition::create(&log, "T", 1.0f, scene("B")));
    frame();
    static_cast<TransitionScene*>(director->getRunningScene())->finish();
    log.clear();
    frame();
    // The second frame makes the switch; after the first the transition is still running.
    frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.onExit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.cleanup"), 0);
    // A below and B above, B having replaced the transition it arrived in.
    EXPECT_EQ(director->getScenesStack()->count(), 2u);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);

    log.clear();
    // The popped scene is cleaned up for good, while A enters a second time with its action still
    // there.
    director->popScene();
    frame();
    EXPECT_EQ(log, (Log{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "A.onEnter",
                        "A.onEnterTransitionDidFinish", "A.draw"}));
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
}

TEST_F(TransitionSceneTest, OutgoingSceneOnTopWhenTheOrderSaysSo) {
    director->runWithScene(scene("A"));
    frame();
    director->replaceScene(RecordingTransition::create(&log, "T", 1.0f, scene("B"), false));
    log.clear();
    frame();
    // Only the last three entries matter, as the frame logs its enter events before it draws.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()), (Log{"T.draw", "B.draw", "A.draw"}));
}

TEST_F(TransitionSceneTest, WithoutARunningSceneTheOutgoingSceneIsAnEmptyWindowSizedScene) {
    director->onDesignResolutionChanged(Size(640, 960));
    TransitionScene* t = TransitionScene::create(0.5f, scene("B"));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->getOutScene(), nullptr);
    EXPECT_EQ(t->getOutScene()->getChildrenCount(), 0u);
    EXPECT_TRUE(t->getOutScene()->getContentSize().equals(Size(640, 960)));
    EXPECT_FLOAT_EQ(t->getDuration(), 0.5f);
    EXPECT_TRUE(t->isInSceneOnTop());
}

TEST_F(TransitionSceneTest, NullOrRunningIncomingSceneFailsToInitialise) {
    RecordingScene* a = scene("A");
    director->runWithScene(a);
    // The frame makes A the running scene, which is what the second refusal depends on.
    frame();
    vorta::test::ScopedLogCapture capture;
    EXPECT_EQ(TransitionScene::create(1.0f, nullptr), nullptr);
    EXPECT_EQ(TransitionScene::create(1.0f, a), nullptr);
    EXPECT_EQ(TransitionSceneOriented::create(1.0f, nullptr, 1), nullptr);
    EXPECT_EQ(TransitionSceneOriented::create(1.0f, a, 1), nullptr);
    EXPECT_TRUE(capture.contains("Tessera: TransitionScene: the incoming scene is null"));
    EXPECT_TRUE(capture.contains("Tessera: TransitionScene: the incoming scene is the running scene"));
    // An incoming scene that is neither null nor running is accepted, which ties the failures
    // above to the scene and not to the other arguments.
    TransitionSceneOriented* oriented = TransitionSceneOriented::create(1.0f, scene("B"), 1);
    ASSERT_NE(oriented, nullptr);
    EXPECT_EQ(oriented->getOrientation(), 1);
}

}  // namespace
