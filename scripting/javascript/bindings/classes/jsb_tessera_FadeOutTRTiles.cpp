// "FadeOutTRTiles", "FadeOutUpTiles", "FadeOutDownTiles" and "FadeOutBLTiles": the tiles shrink away
// from one corner or edge to the other. testFunc and transformTile act through the object's own
// class; the others are the top-right fade's own. They are initialised through GridAction's
// initWithDuration.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/FadeOutTRTiles.h"

namespace {
namespace JSB_FILE {

namespace top_right {
using Self = tessera::FadeOutTRTiles;
#define JSB_PREFIX "js_tessera_FadeOutTRTiles_"
// The fullest table of the four: turnOnTile, turnOffTile and update are bound only here, and the
// other three classes reach them through their parents.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(turnOnTile),
    JSB_OWN(turnOffTile),
    JSB_OWN(transformTile),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_OWN(testFunc),
    JSB_CTOR(Self),
    JS_FS_END,
};
// The lambda lets the grid size arrive as jsb::TileGridSize, which does the conversion from the
// script value; the native create is then given only its `size`.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize) { return Self::create(duration, gridSize.size); }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace top_right

namespace up {
using Self = tessera::FadeOutUpTiles;
#define JSB_PREFIX "js_tessera_FadeOutUpTiles_"
// Binds its own transformTile and testFunc, which hide the entries of FadeOutTRTiles, the parent.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(transformTile),
    JSB_OWN(testFunc),
    JSB_CTOR(Self),
    JS_FS_END,
};
// Self is this namespace's alias, so the same lambda text makes a FadeOutUpTiles here.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize) { return Self::create(duration, gridSize.size); }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace up

namespace down {
using Self = tessera::FadeOutDownTiles;
#define JSB_PREFIX "js_tessera_FadeOutDownTiles_"
// Has no transformTile: a lookup from a FadeOutDownTiles stops at the entry of FadeOutUpTiles, one
// level up.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(testFunc),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize) { return Self::create(duration, gridSize.size); }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace down

namespace bottom_left {
using Self = tessera::FadeOutBLTiles;
#define JSB_PREFIX "js_tessera_FadeOutBLTiles_"
// The same two names as in the `down` table, but transformTile is found in FadeOutTRTiles here,
// because the parent differs.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(testFunc),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::TileGridSize gridSize) { return Self::create(duration, gridSize.size); }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace bottom_left

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::FadeOutTRTiles, FadeOutTRTiles, {
    .name = "FadeOutTRTiles",
    .parent = jsb::type<tessera::TiledGrid3DAction>,
    .constructor = jsb::plain<tessera::FadeOutTRTiles>,
    .methods = top_right::kMethods,
    .statics = top_right::kStatics,
});

JSB_CLASS(tessera::FadeOutUpTiles, FadeOutUpTiles, {
    .name = "FadeOutUpTiles",
    .parent = jsb::type<tessera::FadeOutTRTiles>,
    .constructor = jsb::plain<tessera::FadeOutUpTiles>,
    .methods = up::kMethods,
    .statics = up::kStatics,
});

// The longest chain in the group: FadeOutDownTiles, FadeOutUpTiles, FadeOutTRTiles, then
// TiledGrid3DAction. Changing this parent to FadeOutTRTiles would also change which transformTile
// entry scripts get.
JSB_CLASS(tessera::FadeOutDownTiles, FadeOutDownTiles, {
    .name = "FadeOutDownTiles",
    .parent = jsb::type<tessera::FadeOutUpTiles>,
    .constructor = jsb::plain<tessera::FadeOutDownTiles>,
    .methods = down::kMethods,
    .statics = down::kStatics,
});

// Hangs directly from FadeOutTRTiles, beside FadeOutUpTiles, and so takes nothing from the up and
// down fades.
JSB_CLASS(tessera::FadeOutBLTiles, FadeOutBLTiles, {
    .name = "FadeOutBLTiles",
    .parent = jsb::type<tessera::FadeOutTRTiles>,
    .constructor = jsb::plain<tessera::FadeOutBLTiles>,
    .methods = bottom_left::kMethods,
    .statics = bottom_left::kStatics,
});
