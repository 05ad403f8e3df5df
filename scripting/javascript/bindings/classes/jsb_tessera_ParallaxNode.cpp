// "ParallaxNode": moves each child by its own ratio of the node's position. Its four-argument
// addChild records the child; the node's three-argument form adds nothing on a parallax node.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/tilemap/ParallaxNode.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ParallaxNode;
using tessera::Node;
using tessera::Point;
#define JSB_PREFIX "js_tessera_ParallaxNode_"

// The engine's array of child records has no script form: scripts neither read nor replace it.
void noParallaxArray(Self*) {}
void keepParallaxArray(Self*, jsb::AnyValue) {}

const JSFunctionSpec kMethods[] = {
    JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild",
           jsb::pick<void(Node*, int, const Point&, const Point&)>(&Self::addChild),
           jsb::pick<void(Node*, int, int)>(&Self::addChild)),
    JSB_METHOD(visit),
    JSB_METHOD(removeAllChildrenWithCleanup),
    JSB_METHOD(removeChild),
    JSB_FN("getParallaxArray", jsb::Overloaded, JSB_PREFIX "getParallaxArray", &noParallaxArray),
    JSB_FN("setParallaxArray", jsb::Method, JSB_PREFIX "setParallaxArray", &keepParallaxArray),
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

JSB_CLASS(tessera::ParallaxNode, ParallaxNode, {
    .name = "ParallaxNode",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
