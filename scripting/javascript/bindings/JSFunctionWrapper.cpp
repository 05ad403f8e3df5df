#include "scripting/javascript/bindings/JSFunctionWrapper.h"

#include <js/CallAndConstruct.h>

#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JS::HandleObject thisObject,
                                     JS::HandleValue function)
    : _cx(cx) {
    _function.emplace(cx, function);
    _thisObject.emplace(cx, thisObject);
    // The roots must be gone before the context is; the VM's teardown drops them if this holder
    // outlives it.
    _teardown = ScriptingCore::getInstance()->addTeardownListener([this] { release(); });
}

JSFunctionWrapper::~JSFunctionWrapper() {
    _teardown.reset();
    release();
}

void JSFunctionWrapper::release() {
    // The function's root goes first, then the one of `this`.
    _function.reset();
    _thisObject.reset();
}

bool JSFunctionWrapper::call(const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    if (!isAlive()) {
        return false;
    }
    ScriptCallGuard guard(_cx, _thisObject->get());
    JS::RootedValue function(_cx, _function->get());
    JS::RootedObject thisObject(_cx, _thisObject->get());
    return JS_CallFunctionValue(_cx, thisObject, function, args, result);
}
