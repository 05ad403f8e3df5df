// "LayerRGBA": a layer whose colour and opacity can pass down to its children. It extends
// "Layer", so it has the colour and opacity methods of its own.
#include "scripting/javascript/bindings/classes/jsb_rgba_methods.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/layers/LayerRGBA.h"

namespace {
namespace JSB_FILE {

using Self = tessera::LayerRGBA;
#define JSB_PREFIX "js_tessera_LayerRGBA_"

const JSFunctionSpec kMethods[] = {
    JSB_RGBA_METHODS,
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

JSB_CLASS(tessera::LayerRGBA, LayerRGBA, {
    .name = "LayerRGBA",
    .parent = jsb::type<tessera::Layer>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
