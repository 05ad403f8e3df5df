#include "scripting/javascript/bindings/generated/jsb_tessera_auto.h"

#include "scripting/javascript/bindings/jsb_frame.h"

void register_all_tessera(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) {
        return;
    }
    // The order of the full core list; classes bound by later work take their places in it.
    js_register_tessera_Node(cx, ns);
    js_register_tessera_NodeRGBA(cx, ns);
    js_register_tessera_Label(cx, ns);
    js_register_tessera_Touch(cx, ns);
    js_register_tessera_Set(cx, ns);
}
