// "ShakyTiles3D" and "ShatteredTiles3D": every tile jitters by up to a range at each step, or
// once at the start and then stays shattered.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/ShakyTiles3D.h"

namespace {
namespace JSB_FILE {

namespace shaky {
using Self = tessera::ShakyTiles3D;
#define JSB_PREFIX "js_tessera_ShakyTiles3D_"
// clone and update are bound from the class itself, while initWithDuration needs a lambda to turn
// the script's grid argument into the size the engine expects.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::TileGridSize gridSize, int range, bool shakeZ) {
               // gridSize is a jsb::TileGridSize, the tile counterpart of the vertex wrapper,
               // because this effect moves whole tiles. Its size member is what the engine
               // receives.
               return self->initWithDuration(duration, gridSize.size, range, shakeZ);
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize, int range, bool shakeZ) {
               return Self::create(duration, gridSize.size, range, shakeZ);
           }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace shaky

namespace shattered {
using Self = tessera::ShatteredTiles3D;
// The prefix is defined afresh for the second class, which the #undef at the end of the shaky
// namespace makes possible. The create entry below is thus named
// "js_tessera_ShatteredTiles3D_create".
#define JSB_PREFIX "js_tessera_ShatteredTiles3D_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::TileGridSize gridSize, int range, bool shatterZ) {
               // The parameter types match those of ShakyTiles3D, so the compiler would not notice
               // the two being swapped; Self alone decides which engine class is initialised.
               return self->initWithDuration(duration, gridSize.size, range, shatterZ);
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize, int range, bool shatterZ) {
               return Self::create(duration, gridSize.size, range, shatterZ);
           }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace shattered

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ShakyTiles3D, ShakyTiles3D, {
    .name = "ShakyTiles3D",
    .parent = jsb::type<tessera::TiledGrid3DAction>,
    .constructor = jsb::plain<tessera::ShakyTiles3D>,
    .methods = shaky::kMethods,
    .statics = shaky::kStatics,
});

// Both classes hang directly under TiledGrid3DAction, so neither inherits entries from the other
// and each table has to list clone, update and initWithDuration for itself.
JSB_CLASS(tessera::ShatteredTiles3D, ShatteredTiles3D, {
    .name = "ShatteredTiles3D",
    .parent = jsb::type<tessera::TiledGrid3DAction>,
    .constructor = jsb::plain<tessera::ShatteredTiles3D>,
    .methods = shattered::kMethods,
    .statics = shattered::kStatics,
});
