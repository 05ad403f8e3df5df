// "ShuffleTiles": the tiles travel to shuffled cells and back. No script value stands for the
// engine's tile record, so placeTile refuses every object as one of another class.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/ShuffleTiles.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ShuffleTiles;
#define JSB_PREFIX "js_tessera_ShuffleTiles_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_FN("placeTile", jsb::Method, JSB_PREFIX "placeTile",
           [](Self*, tessera::Point, jsb::NoScriptClass<Self::Tile>) {}),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::TileGridSize gridSize, unsigned seed) {
               return self->initWithDuration(duration, gridSize.size, seed);
           }),
    JSB_OWN(getDelta),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_FN("shuffle", jsb::Method, JSB_PREFIX "shuffle",
           [](Self* self, jsb::AnyValue tiles, unsigned count) {
               return jsb::shuffle_tiles(self, tiles, count, JSB_PREFIX "shuffle");
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize, unsigned seed) {
               return Self::create(duration, gridSize.size, seed);
           }),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ShuffleTiles, ShuffleTiles, {
    .name = "ShuffleTiles",
    .parent = jsb::type<tessera::TiledGrid3DAction>,
    .constructor = jsb::plain<tessera::ShuffleTiles>,
    .methods = kMethods,
    .statics = kStatics,
});
