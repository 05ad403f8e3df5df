// Timelines at fixed times under the manual clock: each keyframe kind and easing, tweens to base
// values, completion, chaining, and the callback and sound channels.
#include <AL/al.h>

#include "TesseraAudio/SimpleAudioEngine.h"
#include "TesseraAudio/linux/CDAudioManager.h"
#include "TesseraAudio/linux/OperationQueue.h"
#include "extensions/CCBReader/CCBSequence.h"
#include "extensions/CCBReader/CCBTimelineActions.h"
#include "extensions/CCBReader/CCBValue.h"
#include "os/audio/AudioSession.h"
#include "os/audio/Device.h"
#include "os/foundation/RunLoop.h"
#include "tessera/actions/EaseBack.h"
#include "tessera/actions/EaseBounce.h"
#include "tessera/actions/EaseElastic.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/actions/MoveTo.h"
#include "tessera/base/Array.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tests/extensions/ccb/CCBTestSupport.h"

namespace ccb_test {
namespace {

using tessera::Node;

// Hears the completions and the completion callback, in order.
class Listener : public tessera::Object, public CCBAnimationManagerDelegate {
public:
    void animationSequenceCompleted(const char* name) override { events.push_back(std::string("delegate ") + name); }
    void completed() {
        const char* running = manager->getRunningSequenceName();
        events.push_back("callback last=" + manager->getLastCompletedSequenceName() +
                         " running=" + (running ? running : "none"));
    }
    CCBAnimationManager* manager = nullptr;
    std::vector<std::string> events;
};

// Ends the audio engine, which keeps the device it opened on its start for as long as it runs.
void endAudioEngine() {
    TesseraAudio::OperationQueue::waitUntilAllOperationsAreFinished();
    os::RunLoop::main().runUntilIdle();
    TesseraAudio::SimpleAudioEngine::end();
    TesseraAudio::CDAudioManager::end();
    os::RunLoop::main().runUntilIdle();
}

class CCBAnimationTest : public CCBFixture {
protected:
    void SetUp() override {
        CCBFixture::SetUp();
        root = dynamic_cast<TestRoot*>(read("timeline", tessera::Size(200, 200)));
        ASSERT_NE(root, nullptr);
        manager = managerOf(root);
        ASSERT_NE(manager, nullptr);
        listener = tessera::adoptRetained(new Listener());
        listener->manager = manager;
        manager->setDelegate(listener.get());
        manager->setAnimationCompletedCallback(listener, callfunc_selector(Listener::completed));
        runInScene(root);
    }
    void TearDown() override {
        if (root) root->stopAllActions();
        listener = nullptr;
        CCBFixture::TearDown();
        // A sequence with a sound keyframe starts the audio engine on the device of the moment;
        // it goes with the case.
        endAudioEngine();
    }
    Node* outlet(const char* name) { return root->outlets.at(name); }
    // Starts a sequence; its first frame is applied at once and the actions are primed.
    void run(const char* name, float tween = 0) {
        manager->runAnimationsForSequenceNamedTweenDuration(name, tween);
        frame(0);
    }

    TestRoot* root = nullptr;
    CCBAnimationManager* manager = nullptr;
    tessera::Retained<Listener> listener;
};

TEST_F(CCBAnimationTest, EachKeyframeKindAtFixedTimes) {
    run("move");
    auto* framer = dynamic_cast<tessera::Sprite*>(outlet("framer"));
    tessera::SpriteFrameCache* frames = tessera::SpriteFrameCache::getInstance();
    EXPECT_TRUE(framer->isFrameDisplayed(frames->getSpriteFrameByName("green")));
    EXPECT_FALSE(outlet("blinker")->isVisible());
    EXPECT_FLOAT_EQ(outlet("instant")->getPositionX(), 40);  // an instant segment starts at its end

    frame(0.5);
    EXPECT_FLOAT_EQ(outlet("mover")->getPositionX(), 50);
    EXPECT_FLOAT_EQ(outlet("mover")->getPositionY(), 25);
    // 350 to 10 turns back through 340 degrees, not forwards through 20.
    EXPECT_FLOAT_EQ(outlet("turner")->getRotation(), 180);
    EXPECT_NEAR(dynamic_cast<tessera::Sprite*>(outlet("fader"))->getOpacity(), 127, 1);
    EXPECT_NEAR(dynamic_cast<tessera::Sprite*>(outlet("tinter"))->getColor().g, 127, 1);
    EXPECT_FLOAT_EQ(outlet("scaler")->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(outlet("scaler")->getScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(outlet("skewer")->getSkewX(), 5);
    EXPECT_FLOAT_EQ(outlet("skewer")->getSkewY(), 10);
    // "visible" and "displayFrame" change at the next keyframe, whatever the easing.
    EXPECT_FALSE(outlet("blinker")->isVisible());
    EXPECT_TRUE(framer->isFrameDisplayed(frames->getSpriteFrameByName("green")));

    frame(0.5);
    EXPECT_TRUE(outlet("blinker")->isVisible());
    EXPECT_TRUE(framer->isFrameDisplayed(frames->getSpriteFrameByName("white")));
    frame(0.5);
    EXPECT_FLOAT_EQ(outlet("mover")->getPositionX(), 100);
    EXPECT_FLOAT_EQ(outlet("mover")->getPositionY(), 75);
}

TEST_F(CCBAnimationTest, EachEasingMatchesTheEngineEaseAtHalfTime) {
    using Make = std::function<tessera::ActionInterval*(tessera::ActionInterval*)>;
    const Make eases[14] = {
        nullptr,  // instant: checked against its end below
        [](tessera::ActionInterval* a) { return a; },
        [](tessera::ActionInterval* a) { return tessera::EaseIn::create(a, 2.0f); },
        [](tessera::ActionInterval* a) { return tessera::EaseOut::create(a, 2.0f); },
        [](tessera::ActionInterval* a) { return tessera::EaseInOut::create(a, 2.0f); },
        [](tessera::ActionInterval* a) { return tessera::EaseElasticIn::create(a, 0.3f); },
        [](tessera::ActionInterval* a) { return tessera::EaseElasticOut::create(a, 0.3f); },
        [](tessera::ActionInterval* a) { return tessera::EaseElasticInOut::create(a, 0.3f); },
        [](tessera::ActionInterval* a) { return tessera::EaseBounceIn::create(a); },
        [](tessera::ActionInterval* a) { return tessera::EaseBounceOut::create(a); },
        [](tessera::ActionInterval* a) { return tessera::EaseBounceInOut::create(a); },
        [](tessera::ActionInterval* a) { return tessera::EaseBackIn::create(a); },
        [](tessera::ActionInterval* a) { return tessera::EaseBackOut::create(a); },
        [](tessera::ActionInterval* a) { return tessera::EaseBackInOut::create(a); },
    };
    std::vector<Node*> references;
    for (int e = 0; e < 14; ++e) {
        Node* reference = Node::create();
        root->addChild(reference);
        if (eases[e]) reference->runAction(eases[e](tessera::MoveTo::create(1, tessera::Point(100, 0))));
        references.push_back(reference);
    }
    run("move");
    for (float t : {0.3f, 0.4f}) {
        frame(t);
        for (int e = 0; e < 14; ++e) {
            const float expected = e == 0 ? 100.0f : references[e]->getPositionX();
            EXPECT_FLOAT_EQ(outlet(("ease" + std::to_string(e)).c_str())->getPositionX(), expected) << "easing " << e;
        }
    }
}

TEST_F(CCBAnimationTest, CompletionRunsTheDelegateThenTheCallbackThenTheChainedSequence) {
    run("move", 0.5f);
    frame(2.4);
    EXPECT_TRUE(listener->events.empty());
    EXPECT_STREQ(manager->getRunningSequenceName(), "move");
    frame(0.1);  // 2 + the tween of 0.5
    EXPECT_EQ(listener->events, (std::vector<std::string>{"delegate move", "callback last=move running=none"}));
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "move");
    EXPECT_STREQ(manager->getRunningSequenceName(), "back");
}

TEST_F(CCBAnimationTest, ASequenceStartedOverAnotherCancelsItsCompletion) {
    run("move");
    frame(1);
    run("back");
    frame(2.5);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"delegate back", "callback last=back running=none"}));
    // An id no sequence has stops the timeline and starts nothing.
    run("move");
    frame(0.5);
    const float x = outlet("mover")->getPositionX();
    manager->runAnimationsForSequenceNamed("missing");
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    frame(1);
    EXPECT_FLOAT_EQ(outlet("mover")->getPositionX(), x);
    frame(2);
    EXPECT_EQ(listener->events.size(), 2u);
    EXPECT_EQ(manager->getSequenceId("missing"), -1);
}

TEST_F(CCBAnimationTest, PropertiesTheSequenceDoesNotAnimateGoBackToTheirBaseValues) {
    Node* resetter = outlet("resetter");
    run("back");
    EXPECT_FLOAT_EQ(resetter->getRotation(), 0);  // its first keyframe in "back"
    frame(1);
    EXPECT_FLOAT_EQ(resetter->getRotation(), 90);
    // "move" does not animate it: back to 45 at once without a tween ...
    run("move");
    EXPECT_FLOAT_EQ(resetter->getRotation(), 45);
    // ... and over the tween with one.
    run("back");
    frame(1);
    run("move", 1);
    frame(0.5);
    EXPECT_FLOAT_EQ(resetter->getRotation(), 67.5f);
    // A "visible" reset with a tween of 1 is a delay of a second, then the change.
    Node* blinker = outlet("blinker");
    blinker->setVisible(true);
    run("back", 1);
    frame(0.9);
    EXPECT_TRUE(blinker->isVisible());
    frame(0.2);
    EXPECT_FALSE(blinker->isVisible());
}

TEST_F(CCBAnimationTest, AnIntegerKeyframeHasNoValueAndAnimatesNothing) {
    vorta::test::ScopedLogCapture log;
    run("move");
    EXPECT_TRUE(log.contains("CCBReader: Failed to create animation for property: tag")) << log.text();
    EXPECT_TRUE(log.contains("unsupported property name is tag")) << log.text();
}

TEST_F(CCBAnimationTest, TheScaleOfAResolutionDependentScaleFollowsTheResolutionScale) {
    CCBReader::setResolutionScale(2);
    run("move");
    EXPECT_FLOAT_EQ(outlet("scaler")->getScaleX(), 2);
    frame(0.5);
    EXPECT_FLOAT_EQ(outlet("scaler")->getScaleX(), 3);
    EXPECT_FLOAT_EQ(outlet("scaler")->getScaleY(), 4);
}

TEST_F(CCBAnimationTest, TheCallbackChannelCallsEachCallbackOnceAtItsTime) {
    run("back");
    frame(0.4);
    EXPECT_TRUE(owner->calls.empty());
    frame(0.2);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"onHalf"});
    EXPECT_TRUE(root->calls.empty());
    frame(0.2);
    EXPECT_EQ(root->calls, std::vector<std::string>{"onRoot(root)"});
    frame(1);
    EXPECT_EQ(owner->calls.size(), 1u);
    EXPECT_EQ(root->calls.size(), 1u);
}

TEST_F(CCBAnimationTest, TimelineActionsCopyThemselves) {
    CCBSoundEffect* sound = CCBSoundEffect::create("a.wav", 1.5f, 0.25f, 0.5f);
    CCBSoundEffect* copy = sound->clone();
    EXPECT_EQ(copy->getSoundFile(), "a.wav");
    EXPECT_FLOAT_EQ(copy->getPan(), 0.25f);
    EXPECT_EQ(CCBRotateTo::create(1, 90)->reverse(), nullptr);
    tessera::ActionInterval* inner = CCBRotateXTo::create(1, 90);
    EXPECT_EQ(CCBEaseInstant::create(inner)->clone()->getInnerAction(), inner);
    EXPECT_EQ(CCBEaseInstant::create(nullptr), nullptr);
}

// The sound channel through the loopback device: silent before its keyframe, the effect after it,
// once.
class CCBSoundTest : public CCBAnimationTest {
protected:
    void SetUp() override {
        // An engine still running (whatever case or code started it) plays on the device it opened
        // then and never on this case's loopback: the case's engine starts on its own device.
        endAudioEngine();
        os::audio::AudioSession::sharedInstance().resetForTest();
        loopback = std::make_unique<os::audio::LoopbackAudio>();
        CCBAnimationTest::SetUp();
    }
    void TearDown() override {
        CCBAnimationTest::TearDown();
        loopback.reset();
        os::audio::AudioSession::sharedInstance().resetForTest();
    }
    static bool heard(const std::vector<int16_t>& mix) {
        for (int16_t s : mix)
            if (s > 1000 || s < -1000) return true;
        return false;
    }
    std::vector<int16_t> render(double seconds) {
        return loopback->renderEffects(static_cast<int>(seconds * os::audio::LoopbackAudio::kFrequency));
    }
    std::unique_ptr<os::audio::LoopbackAudio> loopback;
};

TEST_F(CCBSoundTest, TheSoundChannelPlaysItsEffectOnceAtItsTime) {
    // The engine opens its device before the sequence starts, so the mix is silent until then.
    TesseraAudio::SimpleAudioEngine::getInstance()->preloadEffect("tone_mono16.wav");
    TesseraAudio::OperationQueue::waitUntilAllOperationsAreFinished();
    os::RunLoop::main().runUntilIdle();
    run("back");
    frame(0.2);
    EXPECT_FALSE(heard(render(0.05)));
    frame(0.1);
    EXPECT_TRUE(heard(render(0.05)));
    // The tone lasts a quarter second; nothing plays it again.
    render(0.3);
    frame(1.5);
    EXPECT_FALSE(heard(render(0.1)));
}

}  // namespace
}  // namespace ccb_test
