#pragma once
// The full-screen node through which the player's input reaches the scene graph. It registers
// with the Director's touch and keypad dispatchers while it is running and its switches are on,
// installs the accelerometer and keyboard callbacks, and forwards every input event to the script
// engine when the layer belongs to a script. Native subclasses override the callbacks.
#include "tessera/base/Retained.h"
#include "tessera/input/KeypadDelegate.h"
#include "tessera/input/TouchDelegate.h"
#include "tessera/input/TouchPhase.h"
#include "tessera/scene/Node.h"

namespace tessera {

struct Acceleration;
class KeyboardDispatcher;

enum class TouchMode : int32_t { AllAtOnce = 0, OneByOne = 1 };

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    Layer();
    // A layer that dies while the keyboard still holds its callbacks clears them, so none outlives it.
    ~Layer() override;

    // Null when no Director exists.
    static Layer* create();

    // Takes the window size as the content size.
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    bool ccTouchBegan(Touch* touch, void* event) override;
    void ccTouchMoved(Touch* touch, void* event) override;
    void ccTouchEnded(Touch* touch, void* event) override;
    void ccTouchCancelled(Touch* touch, void* event) override;
    void ccTouchesBegan(Set* touches, void* event) override;
    void ccTouchesMoved(Set* touches, void* event) override;
    void ccTouchesEnded(Set* touches, void* event) override;
    void ccTouchesCancelled(Set* touches, void* event) override;
    virtual void onAccelerometer(Acceleration* acceleration);

    // One-by-one: targeted at the layer's priority; all-at-once: standard at priority 0.
    virtual void registerWithTouchDispatcher();
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    // The three below re-register at once when touch is enabled.
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode getTouchMode() const { return _touchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return _touchPriority; }
    virtual void setSwallowsTouches(bool swallows);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }

    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    // Only while running with the accelerometer on; otherwise ignored and not remembered.
    virtual void setAccelerometerInterval(double seconds);

    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    // The keyboard dispatcher holds one pair of callbacks: the last layer to switch it on gets the
    // keys, and switching it off on any layer silences it.
    virtual void setKeyboardEnabled(bool enabled);
    virtual void keyPressed(int keyCode) { (void)keyCode; }
    virtual void keyReleased(int keyCode) { (void)keyCode; }

    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override;
    void keyMenuClicked() override;

private:
    void reregisterTouch();
    void installAccelerometer(bool on);
    int sendTouch(TouchPhase phase, Touch* touch);
    void sendTouches(TouchPhase phase, Set* touches);

    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keyboardEnabled = false;
    // The dispatcher holding this layer's key callbacks while the keyboard is on.
    Retained<KeyboardDispatcher> _keyboardDispatcher;
    bool _keypadEnabled = false;
    int32_t _touchPriority = 0;
    TouchMode _touchMode = TouchMode::AllAtOnce;
    bool _swallowsTouches = true;
};

}  // namespace tessera
