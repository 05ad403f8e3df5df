/*
 * Runs a callback when updated, either a member function on a selector target or a plain function
 * object. The two create methods each fill in one kind, and execute picks between them.
 */
#include "tessera/actions/CallFunc.h"

#include <typeinfo>

#include "tessera/base/Create.h"
#include "tessera/base/Log.h"

namespace tessera {

CallFunc::~CallFunc() = default;

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = newAutoreleased<CallFunc>();
    action->_function = function;
    return action;
}

CallFunc* CallFunc::create(Object* selectorTarget, SEL_CallFunc selector) {
    auto* action = newAutoreleased<CallFunc>();
    action->initWithTarget(selectorTarget);
    action->_callFunc = selector;
    return action;
}

bool CallFunc::initWithTarget(Object* selectorTarget) {
    _selectorTarget = selectorTarget;
    return true;
}

void CallFunc::setTargetCallback(Object* selectorTarget) {
    if (selectorTarget == _selectorTarget) return;
    // A member pointer fits only objects of its class, so with one set the new target must have
    // exactly the old target's dynamic type; a derived class is refused too. A null target is
    // accepted and silences the member callback.
    if (selectorTarget && hasMemberCallback() &&
        (!_selectorTarget || typeid(*selectorTarget) != typeid(*_selectorTarget))) {
        log("%s", "CallFunc: setTargetCallback refused: the new target is not of the class of the "
                  "callback");
        return;
    }
    initWithTarget(selectorTarget);
}

void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    // The member callback comes first: when it is set without a target nothing runs, and the
    // function is not tried.
    if (_callFunc) {
        if (_selectorTarget) (_selectorTarget->*_callFunc)();
    } else if (_function) {
        _function();
    }
}

// A callback has no opposite, so the reversed action makes the same call.
CallFunc* CallFunc::reverse() { return clone(); }

CallFunc* CallFunc::clone() {
    auto* action = newAutoreleased<CallFunc>();
    // The selector is copied only together with a target; without one the copy gets the function,
    // or stays empty and does nothing.
    if (_selectorTarget) {
        action->initWithTarget(_selectorTarget);
        action->_callFunc = _callFunc;
    } else if (_function) {
        action->_function = _function;
    }
    return action;
}

}  // namespace tessera
