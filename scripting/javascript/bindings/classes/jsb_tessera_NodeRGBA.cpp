// "NodeRGBA": the node with a colour and an opacity it can pass down to its children.
#include "scripting/javascript/bindings/classes/jsb_rgba_methods.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/scene/NodeRGBA.h"

namespace {
namespace JSB_FILE {

using Self = tessera::NodeRGBA;
#define JSB_PREFIX "js_tessera_NodeRGBA_"

const JSFunctionSpec kMethods[] = {
    JSB_RGBA_METHODS,
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::NodeRGBA, NodeRGBA, {
    .name = "NodeRGBA",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
