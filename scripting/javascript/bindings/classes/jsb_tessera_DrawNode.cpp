// "DrawNode": a node that keeps a buffer of dots and segments and draws it in one call.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/draw/DrawNode.h"

namespace {
namespace JSB_FILE {

using Self = tessera::DrawNode;
#define JSB_PREFIX "js_tessera_DrawNode_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(draw),
    JSB_METHOD(clear),
    JSB_METHOD(init),
    JSB_METHOD(drawDot),
    JSB_METHOD(drawSegment),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::DrawNode, DrawNode, {
    .name = "DrawNode",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
