#pragma once
// Calls native code once when it fires: a member function of a retained selector target, or a
// function object. The called code may run or stop actions, this one included.
#include <functional>

#include "tessera/actions/ActionInstant.h"
#include "tessera/base/Retained.h"

namespace tessera {

// A member function of the selector target taking no arguments.
using SEL_CallFunc = void (Object::*)();
#define callfunc_selector(_SELECTOR) static_cast<tessera::SEL_CallFunc>(&_SELECTOR)

class CallFunc : public ActionInstant {
public:
    CallFunc() = default;
    ~CallFunc() override;

    static CallFunc* create(const std::function<void()>& function);
    // Calls `selector` on `selectorTarget`, which the action retains.
    static CallFunc* create(Object* selectorTarget, SEL_CallFunc selector);

    void update(float time) override;
    // A copy: calling has no direction.
    CallFunc* reverse() override;
    // Shares the selector target (retained once more) and the callback, or copies the function.
    CallFunc* clone() override;
    // The callback on the selector target, else the function, else nothing.
    virtual void execute();

    // Retains the new selector target and releases the previous one.
    bool initWithTarget(Object* selectorTarget);
    Object* getTargetCallback() const { return _selectorTarget; }
    // As initWithTarget, except that while a member callback is set the new target must be of the
    // current target's class, whose member the callback is: another object (or any object when
    // there is no current target to tell the class) is refused with a log line, nothing changed.
    void setTargetCallback(Object* selectorTarget);

protected:
    // Whether a member callback of the selector target is set.
    virtual bool hasMemberCallback() const { return _callFunc != nullptr; }

    Retained<Object> _selectorTarget;
    SEL_CallFunc _callFunc = nullptr;
    std::function<void()> _function;
};

}  // namespace tessera
