// "NodeRGBA": the node with a colour and an opacity it can pass down to its children.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/scene/NodeRGBA.h"

namespace {

using Self = tessera::NodeRGBA;
#define JSB_PREFIX "js_tessera_NodeRGBA_"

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

}  // namespace

JSB_CLASS(tessera::NodeRGBA, NodeRGBA, {
    .name = "NodeRGBA",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::standard<Self>,
    .methods = kMethods,
});
