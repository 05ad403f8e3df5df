// "Waves": the inner vertices wave sideways, horizontally, vertically or both.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/Waves.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Waves;
#define JSB_PREFIX "js_tessera_Waves_"

// The entries with a grid size go through lambdas, because the script argument is taken as a
// jsb::VertexGridSize and the engine method gets its size member.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(setAmplitudeRate),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::VertexGridSize gridSize, unsigned waves, float amplitude,
              bool horizontal, bool vertical) {
               // The order is waves, amplitude, horizontal, vertical. The last two are both bool,
               // so swapping them would still compile.
               return self->initWithDuration(duration, gridSize.size, waves, amplitude, horizontal, vertical);
           }),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_OWN(getAmplitudeRate),
    JSB_OWN(setAmplitude),
    JSB_OWN(getAmplitude),
    JSB_CTOR(Self),
    JS_FS_END,
};

// There is one form with six arguments, the same six in the same order as initWithDuration.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::VertexGridSize gridSize, unsigned waves, float amplitude, bool horizontal,
              bool vertical) {
               return Self::create(duration, gridSize.size, waves, amplitude, horizontal, vertical);
           }),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// The parent Grid3DAction goes with the vertex grid size; the tiled effects pair TiledGrid3DAction
// with jsb::TileGridSize.
JSB_CLASS(tessera::Waves, Waves, {
    .name = "Waves",
    .parent = jsb::type<tessera::Grid3DAction>,
    .constructor = jsb::plain<tessera::Waves>,
    .methods = kMethods,
    .statics = kStatics,
});
