#pragma once
// The registration function of the bound core classes: register_all_tessera registers every one
// in "cc", in the order of its list (jsb_tessera_classes.cpp).
#include <jsapi.h>

// A registration function of the application's list: finds (or makes) `cc` on the global and
// registers the core classes there, bases before the classes that extend them.
void register_all_tessera(JSContext* cx, JS::HandleObject global);
