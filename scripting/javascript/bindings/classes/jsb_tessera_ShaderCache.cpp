// "ShaderCache": the built-in shader programs by key. A cache a script makes with `new` is a
// separate one without programs until something is added to it or its defaults are loaded.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ShaderCache;
#define JSB_PREFIX "js_tessera_ShaderCache_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(reloadDefaultShaders),
    JSB_METHOD(addProgram),
    JSB_FN("getProgram", jsb::Method, JSB_PREFIX "programForKey", &Self::programForKey),
    JSB_METHOD(loadDefaultShaders),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("destroyInstance", jsb::Static, JSB_PREFIX "destroyInstance", &Self::destroyInstance),
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ShaderCache, ShaderCache, {
    .name = "ShaderCache",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
