#include "tessera/actions/CallFunc.h"

namespace tessera {

CallFunc::~CallFunc() {
    if (_selectorTarget) _selectorTarget->release();
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    action->_function = function;
    action->autorelease();
    return action;
}

CallFunc* CallFunc::create(Object* selectorTarget, SEL_CallFunc selector) {
    auto* action = new CallFunc();
    action->initWithTarget(selectorTarget);
    action->_callFunc = selector;
    action->autorelease();
    return action;
}

bool CallFunc::initWithTarget(Object* selectorTarget) {
    if (selectorTarget) selectorTarget->retain();
    if (_selectorTarget) _selectorTarget->release();
    _selectorTarget = selectorTarget;
    return true;
}

void CallFunc::setTargetCallback(Object* selectorTarget) {
    if (selectorTarget == _selectorTarget) return;
    initWithTarget(selectorTarget);
}

void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    if (_callFunc) {
        if (_selectorTarget) (_selectorTarget->*_callFunc)();
    } else if (_function) {
        _function();
    }
}

CallFunc* CallFunc::reverse() { return clone(); }

CallFunc* CallFunc::clone() {
    auto* action = new CallFunc();
    if (_selectorTarget) {
        action->initWithTarget(_selectorTarget);
        action->_callFunc = _callFunc;
    } else if (_function) {
        action->_function = _function;
    }
    action->autorelease();
    return action;
}

}  // namespace tessera
