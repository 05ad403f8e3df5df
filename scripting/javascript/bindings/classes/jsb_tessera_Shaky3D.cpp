// "Shaky3D": every vertex jitters by up to a range, in z too when asked.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/Shaky3D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Shaky3D;
#define JSB_PREFIX "js_tessera_Shaky3D_"

// initWithDuration goes through a lambda because the engine function takes a plain size: the
// wrapper as parameter type is what makes the script's grid argument pass through the vertex grid
// conversion first.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::VertexGridSize gridSize, int range, bool shakeZ) {
               return self->initWithDuration(duration, gridSize.size, range, shakeZ);
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::VertexGridSize gridSize, int range, bool shakeZ) {
               return Self::create(duration, gridSize.size, range, shakeZ);
           }),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// Grid3DAction as parent goes with the vertex grid size used in both lambdas; the tiled effects
// pair TiledGrid3DAction with jsb::TileGridSize.
JSB_CLASS(tessera::Shaky3D, Shaky3D, {
    .name = "Shaky3D",
    .parent = jsb::type<tessera::Grid3DAction>,
    .constructor = jsb::plain<tessera::Shaky3D>,
    .methods = kMethods,
    .statics = kStatics,
});
