// "OrbitCamera": the target's camera eye travels on a sphere around its centre. sphericalRadius
// takes its three result places without converting them: nothing it would compute reaches a
// script, so it computes nothing.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/OrbitCamera.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::OrbitCamera;
#define JSB_PREFIX "js_tessera_OrbitCamera_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(initWithDuration),
    JSB_OWN(clone),
    JSB_FN("sphericalRadius", jsb::Method, JSB_PREFIX "sphericalRadius",
           [](Self*, jsb::AnyValue, jsb::AnyValue, jsb::AnyValue) {}),
    JSB_OWN(update),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::OrbitCamera, OrbitCamera, {
    .name = "OrbitCamera",
    .parent = jsb::type<tessera::ActionCamera>,
    .constructor = jsb::strict<tessera::OrbitCamera>,
    .methods = kMethods,
    .statics = kStatics,
});
