#pragma once
// sys.localStorage: getItem, setItem and removeItem over the local key/value store, kept in
// "jsb.sqlite" in the writable folder.
#include <jsapi.h>

// Makes `sys` and `sys.localStorage` on the global object and opens the store; the store closes
// when the VM shuts down.
void register_jsb_localStorage(JSContext* cx, JS::HandleObject global);
