// "Scene": the root node of what the director shows.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/scene/Scene.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Scene;
#define JSB_PREFIX "js_tessera_Scene_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(init),
    JSB_CTOR(Self),
    JS_FS_END,
};

// create is bound by its plain address, which works as long as the engine class has one function
// of that name; a second overload would make it ambiguous and call for jsb::pick.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Scene, Scene, {
    .name = "Scene",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
