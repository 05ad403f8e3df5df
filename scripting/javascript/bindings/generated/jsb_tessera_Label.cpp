// "Label": a plain engine object; no methods, no static functions, no "ctor".
#include "scripting/javascript/bindings/generated/jsb_tessera_auto.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Label.h"

namespace {

const JSFunctionSpec kMethods[] = {JS_FS_END};

const JSClass jsb_Label_class = JSB_SCRIPT_CLASS("Label");

}  // namespace

void js_register_tessera_Label(JSContext* cx, JS::HandleObject ns) {
    jsb::register_class<tessera::Label>(cx, ns, &jsb_Label_class,
                                        js_placeholder_constructor<tessera::Label>, kMethods);
}
