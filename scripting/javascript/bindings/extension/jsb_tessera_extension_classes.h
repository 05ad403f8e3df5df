#pragma once
// The registration function of the bound engine-extension classes (controls, buttons, nine-slice
// sprites, edit boxes, scroll and table views and their cells, the scene-document reader and its
// animation manager) in "cc".
#include <jsapi.h>

// A registration function of the application's list: finds (or makes) `cc` on the global and
// registers the extension classes there, each after the class it extends; it runs after the core
// classes, whose prototypes the extension classes extend.
void register_extension_classes(JSContext* cx, JS::HandleObject global);
