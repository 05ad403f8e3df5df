// "TileMapAtlas": the tile map drawn from a TGA image, one pixel per cell. The TGA record has no
// script form: scripts can neither read nor replace it.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/tilemap/TileMapAtlas.h"

namespace {
namespace JSB_FILE {

using Self = tessera::TileMapAtlas;
#define JSB_PREFIX "js_tessera_TileMapAtlas_"

void getTGAInfo(Self*) {}
void setTGAInfo(Self*, jsb::AnyValue) {}

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(initWithTileFile),
    JSB_METHOD(releaseMap),
    JSB_FN("getTGAInfo", jsb::Method, JSB_PREFIX "getTGAInfo", &getTGAInfo),
    JSB_METHOD(getTileAt),
    JSB_METHOD(setTile),
    JSB_FN("setTGAInfo", jsb::Method, JSB_PREFIX "setTGAInfo", &setTGAInfo),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::TileMapAtlas, TileMapAtlas, {
    .name = "TileMapAtlas",
    .parent = jsb::type<tessera::AtlasNode>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
