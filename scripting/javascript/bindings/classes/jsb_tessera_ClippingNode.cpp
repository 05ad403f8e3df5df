// "ClippingNode": draws its children only where its stencil node lets them through. Scripts get
// one from `create` only.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/misc/ClippingNode.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ClippingNode;
using tessera::Node;
using jsb::pick;
#define JSB_PREFIX "js_tessera_ClippingNode_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(isInverted),
    JSB_METHOD(visit),
    JSB_METHOD(setInverted),
    JSB_METHOD(setStencil),
    JSB_METHOD(getAlphaThreshold),
    JSB_FN("init", jsb::Overloaded, JSB_PREFIX "init", pick<bool()>(&Self::init), pick<bool(Node*)>(&Self::init)),
    JSB_METHOD(getStencil),
    JSB_METHOD(setAlphaThreshold),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*()>(&Self::create),
           pick<Self*(Node*)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ClippingNode, ClippingNode, {
    .name = "ClippingNode",
    .parent = jsb::type<tessera::Node>,
    .methods = kMethods,
    .statics = kStatics,
});
