/*
 * Connects a layer to the input dispatchers and hands scripted layers' events to the script
 * engine. The touch, accelerometer and keypad setters store a flag and act at once only while the
 * layer is running; onEnter registers whatever is switched on, and onExit withdraws it but leaves
 * the flags, so a later onEnter restores it. The keyboard works differently: its callbacks come
 * and go with the setter alone, running or not, and the destructor clears them if they are still
 * this layer's. Touch and acceleration events of a scripted layer leave through dispatchToScript.
 */
#include "tessera/layers/Layer.h"

#include "tessera/base/Create.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/base/ScriptEngineProtocol.h"
#include "tessera/director/Director.h"
#include "tessera/input/Accelerometer.h"
#include "tessera/input/KeyboardDispatcher.h"
#include "tessera/input/KeypadDispatcher.h"
#include "tessera/input/TouchDispatcher.h"

namespace tessera {

namespace {

// Returns the engine's answer, or 0 when no engine is installed, which makes ccTouchBegan of a
// scripted layer refuse the touch. The event lives on the stack, so the pointer passed on is good
// only during the call.
template <class Record>
int dispatchToScript(const Record& record) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->installedEngine();
    if (!engine) return 0;
    ScriptEvent event(record);
    return engine->dispatchEvent(&event);
}

// The key callbacks a layer installs; typed so that a dying layer can tell whether the dispatcher
// still holds its own callbacks or those of a layer that switched the keyboard on later.
struct LayerKeyCallback {
    Layer* layer;
    bool press;
    void operator()(int keyCode) const {
        if (press)
            layer->keyPressed(keyCode);
        else
            layer->keyReleased(keyCode);
    }
};

}  // namespace

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Point(0.5f, 0.5f));
}

Layer::~Layer() {
    // Null when this layer has the keyboard off. Working through the kept dispatcher means the
    // destructor needs no Director.
    if (!_keyboardDispatcher) return;
    // The target is null when the delegate is empty or of another type. If layer A and then layer
    // B switch the keyboard on, A's destructor finds B here and leaves the callbacks alone. The
    // press side stands for both, as setKeyboardEnabled installs them as a pair.
    const LayerKeyCallback* press = _keyboardDispatcher->getKeyPressDelegate().target<LayerKeyCallback>();
    if (press && press->layer == this) {
        _keyboardDispatcher->setKeyPressDelegate(nullptr);
        _keyboardDispatcher->setKeyReleaseDelegate(nullptr);
    }
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    Director* director = Director::getInstance();
    if (!director) return false;
    setContentSize(director->getWinSize());
    _touchEnabled = false;
    _accelerometerEnabled = false;
    return true;
}

// Mode, priority and swallowing are read at this moment only; a later change reaches the
// dispatcher through reregisterTouch.
void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (_touchMode == TouchMode::OneByOne)
        dispatcher->addTargetedDelegate(this, _touchPriority, _swallowsTouches);
    else
        dispatcher->addStandardDelegate(this, 0);
}

// A layer that is not running changes only its flag, and onEnter registers it later. The equality
// test keeps a repeated call from registering the same delegate twice.
void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!_running) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

// Switches touch off and on so that registerWithTouchDispatcher reads the new settings; callers
// must therefore store the setting first. While the layer is not running, the flag just flips
// twice and no dispatcher is involved.
void Layer::reregisterTouch() {
    if (!_touchEnabled) return;
    setTouchEnabled(false);
    setTouchEnabled(true);
}

void Layer::setTouchMode(TouchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    reregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    if (_touchPriority == priority) return;
    _touchPriority = priority;
    reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (_swallowsTouches == swallows) return;
    _swallowsTouches = swallows;
    reregisterTouch();
}

// The callback captures a bare this, so it has to be withdrawn before the layer goes away: onExit
// does so, and so does switching the accelerometer off while running. Without an accelerometer the
// call does nothing.
void Layer::installAccelerometer(bool on) {
    Accelerometer* accelerometer = Director::getInstance()->getAccelerometer();
    if (!accelerometer) return;
    if (on)
        accelerometer->setDelegate([this](Acceleration* acceleration) { onAccelerometer(acceleration); });
    else
        accelerometer->setDelegate(nullptr);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (_accelerometerEnabled == enabled) return;
    _accelerometerEnabled = enabled;
    if (_running) installAccelerometer(enabled);
}

void Layer::setAccelerometerInterval(double seconds) {
    if (!_accelerometerEnabled || !_running) return;
    if (Accelerometer* accelerometer = Director::getInstance()->getAccelerometer())
        accelerometer->setAccelerometerInterval(static_cast<float>(seconds));
}

// Does not look at _running, so the callbacks also stay in place across onExit. The dispatcher is
// remembered only while the keyboard is on, which is what the destructor tests.
void Layer::setKeyboardEnabled(bool enabled) {
    if (_keyboardEnabled == enabled) return;
    _keyboardEnabled = enabled;
    KeyboardDispatcher* dispatcher = Director::getInstance()->getKeyboardDispatcher();
    if (enabled) {
        dispatcher->setKeyPressDelegate(LayerKeyCallback{this, true});
        dispatcher->setKeyReleaseDelegate(LayerKeyCallback{this, false});
        _keyboardDispatcher = dispatcher;
    } else {
        dispatcher->setKeyPressDelegate(nullptr);
        dispatcher->setKeyReleaseDelegate(nullptr);
        _keyboardDispatcher = nullptr;
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (_keypadEnabled == enabled) return;
    _keypadEnabled = enabled;
    if (!_running) return;
    KeypadDispatcher* dispatcher = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        dispatcher->addDelegate(this);
    else
        dispatcher->removeDelegate(this);
}

// Registers directly, because setTouchEnabled(true) would return at once with the flag already
// set.
void Layer::onEnter() {
    if (_touchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
    if (_accelerometerEnabled) installAccelerometer(true);
    if (_keypadEnabled) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
}

void Layer::onEnterTransitionDidFinish() {
    // Again, so that a layer entering inside a transition gets samples once it has ended.
    if (_accelerometerEnabled) installAccelerometer(true);
    Node::onEnterTransitionDidFinish();
}

// Leaves the three flags as they are; going through the setters would clear them and the next
// onEnter would register nothing.
void Layer::onExit() {
    Director* director = Director::getInstance();
    if (_touchEnabled) director->getTouchDispatcher()->removeDelegate(this);
    if (_accelerometerEnabled) installAccelerometer(false);
    if (_keypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

// The result matters only to ccTouchBegan, where nonzero claims the touch; the other phases drop
// it.
int Layer::sendTouch(TouchPhase phase, Touch* touch) {
    if (_scriptKind == kScriptKindNone) return 0;
    return dispatchToScript(ScriptEventTouchData{phase, this, touch});
}

void Layer::sendTouches(TouchPhase phase, Set* touches) {
    if (_scriptKind == kScriptKindNone) return;
    dispatchToScript(ScriptEventTouchesData{phase, this, touches});
}

bool Layer::ccTouchBegan(Touch* touch, void*) {
    // A native layer claims every touch it is offered; a scripted one as its handler answers.
    if (_scriptKind == kScriptKindNone) return true;
    return sendTouch(kTouchBegan, touch) != 0;
}

void Layer::ccTouchMoved(Touch* touch, void*) { sendTouch(kTouchMoved, touch); }
void Layer::ccTouchEnded(Touch* touch, void*) { sendTouch(kTouchEnded, touch); }
void Layer::ccTouchCancelled(Touch* touch, void*) { sendTouch(kTouchCancelled, touch); }
void Layer::ccTouchesBegan(Set* touches, void*) { sendTouches(kTouchBegan, touches); }
void Layer::ccTouchesMoved(Set* touches, void*) { sendTouches(kTouchMoved, touches); }
void Layer::ccTouchesEnded(Set* touches, void*) { sendTouches(kTouchEnded, touches); }
void Layer::ccTouchesCancelled(Set* touches, void*) { sendTouches(kTouchCancelled, touches); }

void Layer::onAccelerometer(Acceleration* acceleration) {
    if (_scriptKind == kScriptKindNone) return;
    dispatchToScript(ScriptEventAccelerationData{this, acceleration});
}

// Reaches scripts of either kind, with code 1 for the back key; keyMenuClicked sends 2.
void Layer::keyBackClicked() {
    if (_scriptKind == kScriptKindNone) return;
    dispatchToScript(ScriptEventKeypadData{1, this});
}

void Layer::keyMenuClicked() {
    // Only the other script kind takes the menu key; the JavaScript host never receives it.
    if (_scriptKind != kScriptKindOther) return;
    dispatchToScript(ScriptEventKeypadData{2, this});
}

}  // namespace tessera
