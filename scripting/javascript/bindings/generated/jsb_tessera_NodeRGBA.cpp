// "NodeRGBA": the node with a colour and an opacity it can pass down to its children.
#include "scripting/javascript/bindings/generated/jsb_tessera_auto.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/scene/NodeRGBA.h"

namespace {

using Self = tessera::NodeRGBA;
#define JSB_PREFIX "js_tessera_NodeRGBA_"

// JS_FS_END must stay last: the script engine reads the table up to that terminator, so an entry
// placed after it would never be defined.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(updateDisplayedColor),
    JSB_METHOD(setColor),
    JSB_METHOD(isCascadeOpacityEnabled),
    JSB_METHOD(getColor),
    JSB_METHOD(getDisplayedOpacity),
    JSB_METHOD(setCascadeColorEnabled),
    JSB_METHOD(setOpacity),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_METHOD(setCascadeOpacityEnabled),
    JSB_METHOD(updateDisplayedOpacity),
    JSB_METHOD(init),
    JSB_METHOD(getOpacity),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(isCascadeColorEnabled),
    JSB_METHOD(getDisplayedColor),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

const JSClass jsb_NodeRGBA_class = JSB_SCRIPT_CLASS("NodeRGBA");

}  // namespace

void js_register_tessera_NodeRGBA(JSContext* cx, JS::HandleObject ns) {
    // The second template argument makes tessera::Node the base, so js_register_tessera_Node has
    // to run before this, which register_all_tessera does by its order of calls. A new base here
    // needs the same care there.
    jsb::register_class<Self, tessera::Node>(cx, ns, &jsb_NodeRGBA_class,
                                             jsb::Constructor<Self>::native, kMethods);
}
