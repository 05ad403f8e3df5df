#pragma once
// Holder of a script callback handed to a native operation: the function and its `this`, both
// rooted while the holder lives (and at most until the VM shuts down). Native callbacks share one
// holder through a std::shared_ptr; the last copy destroys it.
#include <jsapi.h>

#include <cstdint>
#include <optional>

#include "os/foundation/Registration.h"

class JSFunctionWrapper {
public:
    JSFunctionWrapper(JSContext* cx, JS::HandleObject thisObject, JS::HandleValue function);
    ~JSFunctionWrapper();
    JSFunctionWrapper(const JSFunctionWrapper&) = delete;
    JSFunctionWrapper& operator=(const JSFunctionWrapper&) = delete;

    // Calls the function on the `this` object (through the host's call guard, which reports an
    // uncaught exception when this is the outermost entry). False after the VM it was made in has
    // gone.
    bool call(const JS::HandleValueArray& args, JS::MutableHandleValue result);

    // Whether the roots are still held (the VM they belong to still exists).
    bool isAlive() const { return _function.has_value(); }

private:
    void release();

    JSContext* _cx;
    std::optional<JS::PersistentRootedObject> _thisObject;
    std::optional<JS::PersistentRootedValue> _function;
    os::Registration _teardown;
};
