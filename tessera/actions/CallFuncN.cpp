/*
 * Runs a callback that receives the action's target node, held either as a member-function pointer
 * with a retained object or as a std::function. The two create overloads each fill one form,
 * execute tries the member form first, and clone carries over the form it finds.
 */
#include "tessera/actions/CallFuncN.h"
#include "tessera/base/TypeInfo.h"
#include "tessera/base/Create.h"

namespace tessera {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* action = newAutoreleased<CallFuncN>();
    action->_functionN = function;
    return action;
}

CallFuncN* CallFuncN::create(Object* selectorTarget, SEL_CallFuncN selector) {
    auto* action = newAutoreleased<CallFuncN>();
    action->initWithTarget(selectorTarget);
    action->_callFuncN = selector;
    return action;
}

void CallFuncN::execute() {
    if (_callFuncN) {
        // Through locals: g++ 12's undefined-behaviour sanitizer miscompiles the call through a
        // member-function pointer held in a member of this multiply-derived class.
        Object* selectorTarget = _selectorTarget;
        SEL_CallFuncN callback = _callFuncN;
        // A member callback without an object calls nothing; the function is not tried in its
        // place.
        if (selectorTarget) (selectorTarget->*callback)(_target);
    } else if (_functionN) {
        _functionN(_target);
    }
}

CallFuncN* CallFuncN::clone() {
    auto* action = newAutoreleased<CallFuncN>();
    if (_selectorTarget) {
        action->initWithTarget(_selectorTarget);
        action->_callFuncN = _callFuncN;
    } else if (_functionN) {
        action->_functionN = _functionN;
    }
    return action;
}

uint32_t CallFuncN::getClassTypeInfo() {
    // The literal is the mangled name of tessera::CallFunc, not of this class. The hash is taken
    // once, on the first call.
    static const uint32_t id = type_name_hash("N7tessera8CallFuncE");
    return id;
}

}  // namespace tessera
