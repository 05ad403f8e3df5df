// "TurnOffTiles": the tiles go out one by one in a shuffled order. create takes the seed as an
// optional third argument (seed 0 without it).
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/TurnOffTiles.h"

namespace {
namespace JSB_FILE {

using Self = tessera::TurnOffTiles;
// This must stay defined through both tables, as the body of the shuffle lambda uses it too.
#define JSB_PREFIX "js_tessera_TurnOffTiles_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(turnOnTile),
    JSB_OWN(startWithTarget),
    JSB_OWN(turnOffTile),
    JSB_FN("shuffle", jsb::Method, JSB_PREFIX "shuffle",
           [](Self* self, jsb::AnyValue tiles, unsigned count) {
               // The tiles are handed on as a jsb::AnyValue together with the count. The native
               // name goes along as an argument, so it has to match the one given to JSB_FN.
               return jsb::shuffle_tiles(self, tiles, count, JSB_PREFIX "shuffle");
           }),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::TileGridSize gridSize, unsigned seed) {
               // The seed is a required third argument here; only create has a form without it.
               // The engine takes the plain size, hence the unwrapping of gridSize.
               return self->initWithDuration(duration, gridSize.size, seed);
           }),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize) { return Self::create(duration, gridSize.size); },
           [](float duration, jsb::TileGridSize gridSize, unsigned seed) {
               // create(2, size, 7) comes here and passes 7 on as the seed, while create(2, size)
               // uses the form above.
               return Self::create(duration, gridSize.size, seed);
           }),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::TurnOffTiles, TurnOffTiles, {
    .name = "TurnOffTiles",
    .parent = jsb::type<tessera::TiledGrid3DAction>,
    .constructor = jsb::plain<tessera::TurnOffTiles>,
    .methods = kMethods,
    .statics = kStatics,
});
