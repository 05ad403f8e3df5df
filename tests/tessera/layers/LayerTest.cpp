/*
 * Checks how layers sign up for input, pass it on and draw, by feeding the director's dispatchers
 * directly and then reading logs, handlers, colours or pixels. The recording layers append to a
 * log shared by reference, so one expected list shows both who was called and in what order.
 * Touch, keypad and accelerometer registration depends on the layer running, which is why the
 * tests set options, run the scene for a frame and look again. Key callbacks are installed without
 * that. A frame also drains the autorelease pool, so a node made before it must have an owner by
 * then.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "os/input/Accelerometer.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/base/Array.h"
#include "tessera/base/Retained.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/base/ScriptEngineProtocol.h"
#include "tessera/base/Set.h"
#include "tessera/director/Director.h"
#include "tessera/input/Acceleration.h"
#include "tessera/input/KeyboardDispatcher.h"
#include "tessera/input/KeypadDispatcher.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/input/TouchHandler.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/layers/LayerGradient.h"
#include "tessera/layers/LayerMultiplex.h"
#include "tessera/scene/Scene.h"
#include "tests/support/engine/RecordingScriptEngine.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

namespace {

using namespace tessera;

// Records the key callbacks it receives as "<name>+<key>" and "<name>-<key>".
class KeyLayer : public Layer {
public:
    // The log is held by reference and has to outlive the layer, so the tests declare it before
    // the layers that write to it.
    KeyLayer(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
    void keyPressed(int keyCode) override { _log.push_back(_name + "+" + std::to_string(keyCode)); }
    void keyReleased(int keyCode) override { _log.push_back(_name + "-" + std::to_string(keyCode)); }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// A native layer that records the touch callbacks it receives, claiming as Layer does.
class TouchLayer : public Layer {
public:
    TouchLayer(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
    // Records the call first and then leaves the answer to Layer, so the log shows that the layer
    // was asked whether or not it claims the touch.
    bool ccTouchBegan(Touch* touch, void* event) override {
        _log.push_back(_name + ".began");
        return Layer::ccTouchBegan(touch, event);
    }
    void ccTouchMoved(Touch*, void*) override { _log.push_back(_name + ".moved"); }
    void ccTouchEnded(Touch*, void*) override { _log.push_back(_name + ".ended"); }
    // The set callbacks log other words than the single-touch ones, so an entry tells which kind
    // of handler delivered it.
    void ccTouchesBegan(Set*, void*) override { _log.push_back(_name + ".touchesBegan"); }
    void ccTouchesEnded(Set*, void*) override { _log.push_back(_name + ".touchesEnded"); }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// The part of a recorded script event that the test compares. The defaulted equality lets whole
// vectors be checked at once, with the layer compared by address.
struct ScriptRecord {
    int kind;
    int action;
    Object* layer;
    bool operator==(const ScriptRecord&) const = default;
};

// Initialises a layer made with new and takes over its first reference without adding one. No pool
// holds the layer, so resetting the last Retained destroys it on the spot, which the keyboard test
// relies on.
template <typename T>
Retained<T> adoptLayer(T* layer) {
    layer->init();
    return adoptRetained(layer);
}

class LayerTest : public sprite_test::SpriteFixture {
protected:
    Retained<KeyLayer> adoptKeyLayer(const char* name, std::vector<std::string>& log) {
        return adoptLayer(new KeyLayer(name, log));
    }
    Retained<TouchLayer> adoptTouchLayer(const char* name, std::vector<std::string>& log) {
        return adoptLayer(new TouchLayer(name, log));
    }
    // One touch through the Director's touch dispatcher, as the view would deliver it.
    void injectTouches(void (TouchDispatcher::*phase)(Set*, void*)) {
        // Each phase gets a new set around the same touch object, so a later phase concerns the
        // touch that began.
        Set* set = Set::create();
        set->addObject(touch);
        (director->getTouchDispatcher()->*phase)(set, nullptr);
    }
    void SetUp() override {
        SpriteFixture::SetUp();
        touch->setTouchInfo(0, 10, 20);
    }
    Retained<Touch> touch = adoptRetained(new Touch());

    // Puts the child in a new scene and steps one frame, after which the child is running and its
    // stored input settings have taken effect. Autoreleased objects that nobody owns do not
    // survive this call.
    Scene* runScene(Node* child) {
        Scene* scene = Scene::create();
        scene->addChild(child);
        director->runWithScene(scene);
        frame();
        return scene;
    }
};

TEST_F(LayerTest, TouchRegistrationFollowsRunningStateAndPriority) {
    Layer* layer = Layer::create();
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    layer->setTouchPriority(-10);
    TouchDispatcher* touches = director->getTouchDispatcher();
    EXPECT_EQ(touches->handlerForDelegate(layer), nullptr);  // not running: stored only
    runScene(layer);
    // Entering the scene registers the layer with the mode and the priority stored earlier.
    ASSERT_NE(touches->handlerForDelegate(layer), nullptr);
    EXPECT_EQ(touches->handlerForDelegate(layer)->getPriority(), -10);
    // On a running layer the new priority reaches the existing handler at once.
    layer->setTouchPriority(5);
    EXPECT_EQ(touches->handlerForDelegate(layer)->getPriority(), 5);
    // A change of mode moves the layer from the targeted handlers to the standard ones. The
    // priority is not carried over: the new handler reports 0, not 5.
    layer->setTouchMode(TouchMode::AllAtOnce);
    EXPECT_EQ(touches->getTargetedHandlers()->count(), 0u);
    ASSERT_NE(touches->handlerForDelegate(layer), nullptr);
    EXPECT_EQ(touches->handlerForDelegate(layer)->getPriority(), 0);
    layer->setTouchEnabled(false);
    EXPECT_EQ(touches->handlerForDelegate(layer), nullptr);
    EXPECT_TRUE(layer->ccTouchBegan(nullptr, nullptr));  // native layers claim
}

TEST_F(LayerTest, KeypadAndKeyboardSwitches) {
    Layer* a = Layer::create();
    a->setKeypadEnabled(true);
    // The keypad waits for the layer to run, unlike the keyboard further down.
    EXPECT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 0u);
    runScene(a);
    EXPECT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 1u);
    a->setKeypadEnabled(false);
    EXPECT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 0u);

    KeyboardDispatcher* keyboard = director->getKeyboardDispatcher();
    std::vector<std::string> keys;
    Retained<KeyLayer> first = adoptKeyLayer("first", keys);
    Retained<KeyLayer> second = adoptKeyLayer("second", keys);
    first->setKeyboardEnabled(true);  // not running: installed all the same
    // Calling the installed function stands for a key press, so key 4 must show up in the log as
    // "first+4".
    keyboard->getKeyPressDelegate()(4);
    second->setKeyboardEnabled(true);  // the last to switch on gets the keys
    keyboard->getKeyPressDelegate()(5);
    keyboard->getKeyReleaseDelegate()(5);
    first = nullptr;  // a layer whose callbacks were replaced leaves them alone when it dies
    ASSERT_TRUE(static_cast<bool>(keyboard->getKeyPressDelegate()));
    keyboard->getKeyPressDelegate()(6);
    // Key 4 went to the first layer, the press and release of 5 to the second, and 6 to the second
    // again after the first had died.
    EXPECT_EQ(keys, (std::vector<std::string>{"first+4", "second+5", "second-5", "second+6"}));
    second = nullptr;  // the owner dying clears them, so no callback outlives its layer
    EXPECT_FALSE(static_cast<bool>(keyboard->getKeyPressDelegate()));
    EXPECT_FALSE(static_cast<bool>(keyboard->getKeyReleaseDelegate()));

    // Two fresh layers, since the callbacks are empty now and both earlier layers are gone.
    Retained<KeyLayer> third = adoptKeyLayer("third", keys);
    Retained<KeyLayer> fourth = adoptKeyLayer("fourth", keys);
    third->setKeyboardEnabled(true);
    fourth->setKeyboardEnabled(false);  // unchanged on fourth: nothing happens
    EXPECT_TRUE(static_cast<bool>(keyboard->getKeyPressDelegate()));
    fourth->setKeyboardEnabled(true);
    third->setKeyboardEnabled(false);  // switching off on any layer silences all
    EXPECT_FALSE(static_cast<bool>(keyboard->getKeyPressDelegate()));
}

TEST_F(LayerTest, NativeLayerClaimsAndSwallowsInjectedTouches) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Retained<TouchLayer> front = adoptTouchLayer("front", log);
    Retained<TouchLayer> back = adoptTouchLayer("back", log);
    Retained<TouchLayer> all = adoptTouchLayer("all", log);
    for (TouchLayer* layer : {front.get(), back.get()}) {
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchEnabled(true);
    }
    // The lower number is asked first, so front comes before back, which keeps its default
    // priority.
    front->setTouchPriority(-10);
    // No mode is set here, so this layer stays with the default and gets its touches as sets
    // through a standard handler.
    all->setTouchEnabled(true);
    // Back is added before front, so the order in the log comes from the priorities and not from
    // the order of the children.
    scene->addChild(back);
    scene->addChild(front);
    scene->addChild(all);
    director->runWithScene(scene);
    frame();

    injectTouches(&TouchDispatcher::touchesBegan);
    injectTouches(&TouchDispatcher::touchesEnded);
    // The front layer claims and swallows: the later targeted handler and the standard one see
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"front.began", "front.ended"}));

    log.clear();
    front->setSwallowsTouches(false);  // re-registered at once: now back claims and swallows
    injectTouches(&TouchDispatcher::touchesBegan);
    // Ends the touch without a log entry, because TouchLayer overrides no cancelled callback.
    injectTouches(&TouchDispatcher::touchesCancelled);
    back->setSwallowsTouches(false);
    injectTouches(&TouchDispatcher::touchesBegan);
    // The first two entries are the round in which back still swallows, so the standard layer gets
    // nothing. In the second round neither swallows, and the touch travels on to the set callback.
    EXPECT_EQ(log,
              (std::vector<std::string>{"front.began", "back.began", "front.began", "back.began", "all.touchesBegan"}));
    // Ends the last touch too, so no layer is left with a claim on it.
    injectTouches(&TouchDispatcher::touchesCancelled);
}

TEST_F(LayerTest, ScriptedLayerForwardsInputAndDeclinesTouches) {
    auto* engine = new vorta::test::RecordingScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    Layer* layer = Layer::create();  // made after the engine: it belongs to the script
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    runScene(layer);
    // Drops what was recorded while the layer was created and entered the scene, leaving the input
    // sent below.
    engine->events.clear();

    injectTouches(&TouchDispatcher::touchesBegan);  // the script answers false: not claimed
    // Neither phase reaches the script, since the touch was not claimed when it began; the
    // expected list holds a single touch event.
    injectTouches(&TouchDispatcher::touchesMoved);
    injectTouches(&TouchDispatcher::touchesEnded);
    layer->keyBackClicked();
    layer->keyMenuClicked();  // the JavaScript host never receives the menu key
    Acceleration sample;
    layer->onAccelerometer(&sample);
    Set* set = Set::create();
    // Called directly, past the dispatcher: even an empty set is forwarded as a moved event.
    layer->ccTouchesMoved(set, nullptr);
    std::vector<ScriptRecord> events;
    // Keeps the four input kinds, so other events recorded during the calls do not disturb the
    // comparison.
    for (const vorta::test::RecordedScriptEvent& e : engine->events) {
        const bool input = e.kind == SingleTouchEvent || e.kind == MultiTouchEvent || e.kind == KeyPressEvent ||
                           e.kind == AccelerationEvent;
        if (input) events.push_back({e.kind, e.action, e.node});
    }
    // The events were copied out above, so the comparison no longer needs the engine once it is
    // taken away.
    ScriptEngineManager::getInstance()->setScriptEngine(nullptr);

    std::vector<ScriptRecord> expected = {{SingleTouchEvent, static_cast<int>(kTouchBegan), layer},
                                          {KeyPressEvent, 1, layer},
                                          {AccelerationEvent, 0, layer},
                                          {MultiTouchEvent, static_cast<int>(kTouchMoved), layer}};
    EXPECT_EQ(events, expected);
}

TEST_F(LayerTest, AccelerometerIntervalOnlyWhileRunningAndOn) {
    os::input::Accelerometer& platform = os::input::Accelerometer::shared();
    // The accelerometer is one shared object, so its interval is set to 0 here and again at the
    // end, to keep a value from passing between tests.
    platform.setInterval(0);
    Layer* layer = Layer::create();
    layer->setAccelerometerEnabled(true);
    layer->setAccelerometerInterval(0.5);  // not running: ignored and not replayed
    EXPECT_EQ(platform.interval(), 0);
    runScene(layer);
    EXPECT_TRUE(platform.isActive());
    // Still 0 after the layer started running: the 0.5 from before was dropped, not stored.
    EXPECT_EQ(platform.interval(), 0);
    layer->setAccelerometerInterval(0.25);
    EXPECT_DOUBLE_EQ(platform.interval(), 0.25);
    // Switching off stops the sensor but leaves the interval at the last accepted value, 0.25.
    layer->setAccelerometerEnabled(false);
    EXPECT_FALSE(platform.isActive());
    layer->setAccelerometerInterval(0.75);  // off: ignored
    EXPECT_DOUBLE_EQ(platform.interval(), 0.25);
    platform.setInterval(0);
}

TEST_F(LayerTest, RGBACascadeUnderParent) {
    LayerRGBA* parent = LayerRGBA::create();
    LayerRGBA* child = LayerRGBA::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(200);
    // The displayed value is the layer's own scaled by its parent's: 200 x 128 / 255 = 100.4, cut
    // to 100. The child's own opacity stays 200.
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getOpacity(), 200);
}

TEST_F(LayerTest, ColorLayerVerticesColoursAndGradientCorners) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128), 100, 50);
    ASSERT_NE(layer, nullptr);
    // Corner 3 is the top right one, 1 the bottom right and 2 the top left, so x comes from the
    // width at 1 and 3, and y from the height at 2 and 3.
    EXPECT_EQ(layer->getSquareVertices()[3].x, 100);
    EXPECT_EQ(layer->getSquareVertices()[3].y, 50);
    // Colours are kept as fractions: 128 / 255 = 0.50196.
    EXPECT_NEAR(layer->getSquareColors()[2].a, 0.50196f, 1e-4);
    layer->changeHeight(10);
    EXPECT_EQ(layer->getSquareVertices()[2].y, 10);
    EXPECT_EQ(layer->getSquareVertices()[1].x, 100);

    LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 0), Point(1, 0));
    // The pointer is read again after each change below, which works because the layer rewrites
    // its corner colours in place.
    const Color4F* c = g->getSquareColors();
    EXPECT_NEAR(c[0].r, 1, 1e-5);
    EXPECT_NEAR(c[0].a, 1, 1e-5);
    // The vector (1, 0) runs from left to right, so corner 1 on the right has the end colour: blue
    // with no opacity.
    EXPECT_NEAR(c[1].b, 1, 1e-5);
    EXPECT_NEAR(c[1].a, 0, 1e-5);
    // A zero vector gives no direction to blend along, and corner 1 takes the red of the start
    // colour.
    g->setVector(Point(0, 0));
    EXPECT_NEAR(c[1].r, 1, 1e-5);

    // The start opacity lives apart from the layer's own.
    g->setVector(Point(1, 0));
    g->setStartOpacity(0);
    EXPECT_NEAR(c[0].a, 0, 1e-5);
    EXPECT_EQ(g->getOpacity(), 255);
    // A cascade from the parent changes the displayed opacity, not the drawn colours, until the
    // gradient's own settings are set again.
    LayerRGBA* parent = LayerRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(g);
    // Makes the end corner opaque first, so that a later drop in its alpha can come only from the
    // parent.
    g->setEndOpacity(255);
    g->setCascadeOpacityEnabled(true);
    parent->setOpacity(51);
    EXPECT_EQ(g->getDisplayedOpacity(), 51);
    EXPECT_NEAR(c[1].a, 1, 1e-5);
    g->setEndOpacity(255);  // unchanged value, but the colours are rebuilt
    // The rebuilt colour now includes the displayed opacity: 51 / 255 = 0.2.
    EXPECT_NEAR(c[1].a, 0.2f, 1e-5);
}

TEST_F(LayerTest, MultiplexSwitchesAndRefusesBadIndex) {
    Layer* a = Layer::create();
    Layer* c = Layer::create();
    // The null ends the argument list. The first layer, at index 0, is the one shown at the start.
    LayerMultiplex* mux = LayerMultiplex::createWithArray(Array::createWithObjects(a, c, nullptr));
    ASSERT_NE(mux, nullptr);
    runScene(mux);
    EXPECT_EQ(a->getParent(), mux);
    // A five-second action is still running at the switch, so a count of 0 afterwards shows that
    // the cleanup stopped it.
    a->runAction(DelayTime::create(5));
    mux->switchTo(1);  // shows c and removes a with cleanup: its actions stop
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(c->getParent(), mux);
    // The multiplex still holds the layer it took off the tree, so index 0 can be shown again.
    mux->switchTo(0);
    EXPECT_EQ(a->getParent(), mux);
    Layer* b = Layer::create();  // after the frame, whose pool would take it
    mux->addLayer(b);
    EXPECT_EQ(b->getParent(), nullptr);  // added, not shown
    // The new layer went to the end of the list: a is 0, c is 1 and b is 2.
    mux->switchTo(2);
    EXPECT_EQ(b->getParent(), mux);
    // With three entries, index 7 is out of range; the call is refused and b stays on show.
    mux->switchTo(7);
    EXPECT_EQ(b->getParent(), mux);
    // Shows layer 0 and empties the entry of b, the layer shown until now; the indices of the
    // others do not move.
    mux->switchToAndReleaseMe(0);
    mux->switchTo(2);  // released entry: kept on layer 0
    EXPECT_EQ(mux->getEnabledLayer(), 0u);
    // With no layer to show first, creation gives null.
    EXPECT_EQ(LayerMultiplex::createWithArray(Array::create()), nullptr);
}

TEST_F(LayerTest, ColorAndGradientLayersReadBack) {
    sprite_test::beginScreen(gl().width(), gl().height());
    // The fixture's director has no view, so the layers are given the frame's size.
    LayerColor::create(Color4B(255, 0, 0, 128), 640, 960)->visit();  // blended over black
    // The blend applies to alpha as well: 0.5 x 0.5 + 1 x 0.5.
    EXPECT_TRUE(glPixelNear(10, 10, {128, 0, 0, 191}, 3));
    // A point near the opposite corner shows that the layer covers the frame. The expected alpha
    // is 0.75 x 255 = 191.
    EXPECT_TRUE(glPixelNear(630, 950, {128, 0, 0, 191}, 3));

    sprite_test::beginScreen(gl().width(), gl().height());
    LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), Point(1, 0));
    gradient->changeWidthAndHeight(640, 960);
    gradient->visit();
    EXPECT_TRUE(glPixelNear(0, 480, {255, 0, 0, 255}, 3));
    EXPECT_TRUE(glPixelNear(639, 480, {0, 0, 255, 255}, 3));
    // Halfway across, red and blue each stand at half, about 128. The tolerance of 3 allows for
    // rounding and for sampling at pixel centres.
    EXPECT_TRUE(glPixelNear(320, 480, {128, 0, 128, 255}, 3));
}

}  // namespace
