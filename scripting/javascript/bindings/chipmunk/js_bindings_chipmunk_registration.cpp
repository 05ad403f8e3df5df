// The whole physics surface for scripts: "cp" with its classes and functions, then the physics
// nodes' classes in "cc".
#include <jsapi.h>

#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"

void register_chipmunk_bindings(JSContext* cx, JS::Handle<JSObject*> global) {
    cpjs::tableInit(cx);
    // A plain property: scripts may replace or delete "cp" itself, not what is in it.
    JS::RootedObject ns(cx, JS_NewPlainObject(cx));
    JS::RootedValue value(cx, JS::ObjectValue(*ns));
    if (!ns || !JS_SetProperty(cx, global, "cp", value)) {
        return;
    }
    cpjs::registerClasses(cx, ns);
    JS_DefineFunctions(cx, ns, cpjs::kGeneratedFunctions);
    JS_DefineFunctions(cx, ns, cpjs::kManualFunctions);
    cpjs::registerPhysicsNodes(cx, global);
}
