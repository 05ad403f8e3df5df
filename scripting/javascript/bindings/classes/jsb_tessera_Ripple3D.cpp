// "Ripple3D": rings of waves spread from a centre within a radius.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/Ripple3D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Ripple3D;
#define JSB_PREFIX "js_tessera_Ripple3D_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(setAmplitudeRate),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::VertexGridSize gridSize, tessera::Point position, float radius,
              unsigned waves, float amplitude) {
               // The script's grid argument has become a jsb::VertexGridSize before this body
               // runs, and the engine gets the plain size inside it. Effects on tiles take
               // jsb::TileGridSize instead, so the wrapper has to match the kind of grid the
               // parent class works on.
               return self->initWithDuration(duration, gridSize.size, position, radius, waves, amplitude);
           }),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_OWN(getAmplitudeRate),
    JSB_OWN(setAmplitude),
    JSB_OWN(getAmplitude),
    JSB_OWN(setPosition),
    JSB_OWN(getPosition),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::VertexGridSize gridSize, tessera::Point position, float radius, unsigned waves,
              float amplitude) {
               // There is no self here, as create makes the action. The arguments and their order
               // are those of initWithDuration above, so a change to one signature belongs in
               // both.
               return Self::create(duration, gridSize.size, position, radius, waves, amplitude);
           }),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Ripple3D, Ripple3D, {
    .name = "Ripple3D",
    .parent = jsb::type<tessera::Grid3DAction>,
    .constructor = jsb::plain<tessera::Ripple3D>,
    .methods = kMethods,
    .statics = kStatics,
});
