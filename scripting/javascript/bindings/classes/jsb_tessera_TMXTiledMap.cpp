// "TMXLayer" and "TMXTiledMap": the node of a loaded TMX map and the batch node of one of its
// layers. Tiles change through setTileGID and removeTileAt only: the layer takes no children and
// scripts cannot replace its tile array.
#include "scripting/javascript/bindings/classes/jsb_tmx_property.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/base/Array.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/tilemap/TMXLayer.h"
#include "tessera/tilemap/TMXLayerInfo.h"
#include "tessera/tilemap/TMXMapInfo.h"
#include "tessera/tilemap/TMXObjectGroup.h"
#include "tessera/tilemap/TMXTiledMap.h"
#include "tessera/tilemap/TMXTilesetInfo.h"

namespace {
namespace JSB_FILE {

using tessera::Point;

namespace layer {
using Self = tessera::TMXLayer;
// Also used by the free functions' entries below, so a wrapper such as setTiles is labelled like a
// member: "js_tessera_TMXLayer_setTiles".
#define JSB_PREFIX "js_tessera_TMXLayer_"
// A layer made by `new` has no atlas (nor tiles) until an init.
bool hasAtlas(const tessera::Object* layer) {
    // The cast is not checked at run time. It holds because this test is registered for TMXLayer
    // alone, so the object handed in is a layer.
    return static_cast<const Self*>(layer)->getTextureAtlas() != nullptr;
}
// The names, separated by spaces, are the methods still allowed while hasAtlas is false. The list
// repeats the batch node's getters, which the layer inherits, and adds getTileSet; a new getter
// that works without an atlas has to be added by hand.
constexpr js_precondition kInitialised{&hasAtlas, "getTileSet getDescendants getTexture getTextureAtlas",
                                       jsb::kErrorProcessing};
// A second argument is accepted and never read; the flags are not asked for.
unsigned int getTileGIDAt(Self* self, const Point& cell, jsb::AnyValue) { return self->getTileGIDAt(cell); }
// The flags arrive signed because script bit operations give signed 32-bit results: a flag in the
// top bit comes in as -2147483648, and the cast turns it back into 2147483648 with the same bits.
void setTileGIDWithFlags(Self* self, unsigned int gid, const Point& cell, int flags) {
    self->setTileGID(gid, cell, static_cast<unsigned int>(flags));
}
// Takes whatever is passed and does nothing, so a script calling setTiles carries on with the
// layer's tiles unchanged.
void setTiles(Self*, jsb::AnyValue) {}
// The orientation codes travel as unsigned values.
void setLayerOrientation(Self* self, unsigned int orientation) {
    // Narrowed to the engine's int; the getter below makes the opposite cast, so small codes such
    // as 0 or 2 pass through both unchanged.
    self->setLayerOrientation(static_cast<int>(orientation));
}
// A negative engine value would reach scripts as a large number: -1 reads as 4294967295.
unsigned int getLayerOrientation(Self* self) { return static_cast<unsigned int>(self->getLayerOrientation()); }

// An entry here hides the batch node's method of the same name, so addChild reaches the layer's
// own version and loses the one- and two-argument forms. getTileGIDAt lists an AnyValue default so
// that its unread second argument may be left out. setTileGID picks its arm by count: (gid, cell)
// goes straight to the engine, (gid, cell, flags) through the wrapper above.
const JSFunctionSpec kMethods[] = {
    JSB_FN("addChild", jsb::Method, JSB_PREFIX "addChild", jsb::pick<void(tessera::Node*, int, int)>(&Self::addChild)),
    JSB_FN("getTileGIDAt", jsb::Method, JSB_PREFIX "getTileGIDAt", &getTileGIDAt, jsb::AnyValue{}),
    JSB_METHOD(getPositionAt),
    JSB_FN("setLayerOrientation", jsb::Method, JSB_PREFIX "setLayerOrientation", &setLayerOrientation),
    JSB_METHOD(releaseMap),
    JSB_FN("setTiles", jsb::Method, JSB_PREFIX "setTiles", &setTiles),
    JSB_METHOD(getLayerSize),
    JSB_METHOD(setMapTileSize),
    JSB_FN("getLayerOrientation", jsb::Method, JSB_PREFIX "getLayerOrientation", &getLayerOrientation),
    JSB_METHOD(setProperties),
    JSB_METHOD(setLayerName),
    JSB_METHOD(removeTileAt),
    JSB_METHOD(initWithTilesetInfo),
    JSB_METHOD(setupTiles),
    JSB_FN("setTileGID", jsb::Overloaded, JSB_PREFIX "setTileGID",
           jsb::pick<void(unsigned int, const Point&)>(&Self::setTileGID), &setTileGIDWithFlags),
    JSB_METHOD(getMapTileSize),
    JSB_FN("getProperty", jsb::Method, JSB_PREFIX "getProperty", &jsb::tmx_property<Self>),
    JSB_METHOD(setLayerSize),
    JSB_METHOD(getLayerName),
    JSB_METHOD(setTileSet),
    JSB_METHOD(removeChild),
    JSB_METHOD(getTileSet),
    JSB_METHOD(getProperties),
    JSB_METHOD(getTileAt),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace layer

namespace tiled_map {
using Self = tessera::TMXTiledMap;
#define JSB_PREFIX "js_tessera_TMXTiledMap_"
// getProperty uses the same template as the layer's. A map made by `new` is loaded with
// initWithTMXFile or initWithXML; create and createWithXML below are the one-call counterparts.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setObjectGroups),
    JSB_FN("getProperty", jsb::Method, JSB_PREFIX "getProperty", &jsb::tmx_property<Self>),
    JSB_METHOD(setMapSize),
    JSB_METHOD(getObjectGroup),
    JSB_METHOD(getPropertiesForGID),
    JSB_METHOD(getObjectGroups),
    JSB_METHOD(initWithTMXFile),
    JSB_METHOD(getTileSize),
    JSB_METHOD(getMapSize),
    JSB_METHOD(getProperties),
    JSB_METHOD(setTileSize),
    JSB_METHOD(initWithXML),
    JSB_METHOD(getLayer),
    JSB_METHOD(getMapOrientation),
    JSB_METHOD(setMapOrientation),
    JSB_METHOD(setProperties),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JSB_FN("createWithXML", jsb::StaticChecked, JSB_PREFIX "createWithXML", &Self::createWithXML),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace tiled_map

}  // namespace JSB_FILE
}  // namespace

// With the batch node as parent, methods missing from the layer's table, such as getTexture, are
// found there. The layer still names its own precondition, because the batch node's list does not
// let getTileSet through before an init.
JSB_CLASS(tessera::TMXLayer, TMXLayer, {
    .name = "TMXLayer",
    .parent = jsb::type<tessera::SpriteBatchNode>,
    .constructor = jsb::strict<tessera::TMXLayer>,
    .initialised = &layer::kInitialised,
    .methods = layer::kMethods,
    .statics = layer::kStatics,
});

// The map is a plain node rather than a batch node, so the atlas precondition belongs to its
// layers and none is given here.
JSB_CLASS(tessera::TMXTiledMap, TMXTiledMap, {
    .name = "TMXTiledMap",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<tessera::TMXTiledMap>,
    .methods = tiled_map::kMethods,
    .statics = tiled_map::kStatics,
});
