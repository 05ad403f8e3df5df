#pragma once
// The registration functions of the generated core bindings: each registers one engine class on
// the namespace object `ns`; register_all_tessera registers every bound core class in `cc`.
#include <jsapi.h>

void js_register_tessera_Node(JSContext* cx, JS::HandleObject ns);
void js_register_tessera_NodeRGBA(JSContext* cx, JS::HandleObject ns);
void js_register_tessera_Touch(JSContext* cx, JS::HandleObject ns);
void js_register_tessera_Set(JSContext* cx, JS::HandleObject ns);
void js_register_tessera_Label(JSContext* cx, JS::HandleObject ns);

// A registration function of the application's list: finds (or makes) `cc` on the global and
// registers the core classes there, bases before the classes that extend them.
void register_all_tessera(JSContext* cx, JS::HandleObject global);
