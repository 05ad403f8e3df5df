// "FlipX3D" and "FlipY3D": the node turns over around its vertical or horizontal axis on a grid of
// one cell; initWithSize takes no other grid size.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/FlipX3D.h"

namespace {
namespace JSB_FILE {

namespace flip_x {
using Self = tessera::FlipX3D;
#define JSB_PREFIX "js_tessera_FlipX3D_"
const JSFunctionSpec kMethods[] = {
    JSB_FN("initWithSize", jsb::Method, JSB_PREFIX "initWithSize",
           [](Self* self, jsb::VertexGridSize gridSize, float duration) {
               return self->initWithSize(gridSize.size, duration);
           }),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_OWN(initWithDuration),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace flip_x

namespace flip_y {
using Self = tessera::FlipY3D;
#define JSB_PREFIX "js_tessera_FlipY3D_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace flip_y

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::FlipX3D, FlipX3D, {
    .name = "FlipX3D",
    .parent = jsb::type<tessera::Grid3DAction>,
    .constructor = jsb::plain<tessera::FlipX3D>,
    .methods = flip_x::kMethods,
    .statics = flip_x::kStatics,
});

JSB_CLASS(tessera::FlipY3D, FlipY3D, {
    .name = "FlipY3D",
    .parent = jsb::type<tessera::FlipX3D>,
    .constructor = jsb::plain<tessera::FlipY3D>,
    .methods = flip_y::kMethods,
    .statics = flip_y::kStatics,
});
