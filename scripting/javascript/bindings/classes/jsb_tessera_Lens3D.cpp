// "Lens3D": a lens over a circle of the grid; a new lens effect or concave flag shows once the
// lens is worked out again, after the next change of position.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/Lens3D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Lens3D;
#define JSB_PREFIX "js_tessera_Lens3D_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(setConcave),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::VertexGridSize gridSize, tessera::Point position, float radius) {
               return self->initWithDuration(duration, gridSize.size, position, radius);
           }),
    JSB_OWN(setLensEffect),
    JSB_OWN(update),
    JSB_OWN(getLensEffect),
    JSB_OWN(setPosition),
    JSB_OWN(clone),
    JSB_OWN(getPosition),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::VertexGridSize gridSize, tessera::Point position, float radius) {
               return Self::create(duration, gridSize.size, position, radius);
           }),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Lens3D, Lens3D, {
    .name = "Lens3D",
    .parent = jsb::type<tessera::Grid3DAction>,
    .constructor = jsb::plain<tessera::Lens3D>,
    .methods = kMethods,
    .statics = kStatics,
});
