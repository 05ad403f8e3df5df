#pragma once
// One target/action pair registered with a control for one control event. The control's dispatch
// lists hold the only reference; the target is not retained, so it must unregister itself (or
// outlive the control).
#include "tessera/base/Object.h"

namespace tessera::extension {

// An action: a member function of the target, called with the sending control and the event bit.
using SEL_ControlHandler = void (tessera::Object::*)(tessera::Object* sender, int controlEvent);
#define cccontrol_selector(_SELECTOR) static_cast<tessera::extension::SEL_ControlHandler>(&_SELECTOR)

class Invocation : public tessera::Object {
public:
    // Autoreleased.
    static Invocation* create(tessera::Object* target, SEL_ControlHandler action, int controlEvent);
    Invocation(tessera::Object* target, SEL_ControlHandler action, int controlEvent)
        : _action(action), _target(target), _controlEvent(controlEvent) {}

    virtual SEL_ControlHandler getAction() const { return _action; }
    virtual tessera::Object* getTarget() const { return _target; }
    virtual int getControlEvent() const { return _controlEvent; }

    // Calls the action on the target when both are set.
    void invoke(tessera::Object* sender);

private:
    SEL_ControlHandler _action;
    tessera::Object* _target;  // not retained
    int _controlEvent;
};

}  // namespace tessera::extension
