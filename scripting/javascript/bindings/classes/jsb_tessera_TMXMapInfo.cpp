// The descriptions a parsed TMX map is made of: "TMXObjectGroup", "TMXLayerInfo",
// "TMXTilesetInfo" and "TMXMapInfo". Plain engine objects, not nodes: no parent class.
#include "scripting/javascript/bindings/classes/jsb_tmx_property.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/base/Array.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/tilemap/TMXLayerInfo.h"
#include "tessera/tilemap/TMXMapInfo.h"
#include "tessera/tilemap/TMXObjectGroup.h"
#include "tessera/tilemap/TMXTilesetInfo.h"

namespace {
namespace JSB_FILE {

namespace group {
using Self = tessera::TMXObjectGroup;
// Each nested namespace defines its own Self and JSB_PREFIX. The #undef before the namespace
// closes is needed because the next one defines the macro with another text.
#define JSB_PREFIX "js_tessera_TMXObjectGroup_"
// getProperty is bound to the shared tmx_property template, instantiated for this class, so a
// change to that template also reaches the tiled map and its layers. The other entries give just a
// name and rely on the Self around them for the class.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setPositionOffset),
    JSB_FN("getProperty", jsb::Method, JSB_PREFIX "getProperty", &jsb::tmx_property<Self>),
    JSB_METHOD(getPositionOffset),
    JSB_METHOD(getObject),
    JSB_METHOD(getObjects),
    JSB_METHOD(setGroupName),
    JSB_METHOD(getProperties),
    JSB_METHOD(getGroupName),
    JSB_METHOD(setProperties),
    JSB_METHOD(setObjects),
    JSB_CTOR(Self),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace group

namespace layer_info {
using Self = tessera::TMXLayerInfo;
// Leads to labels such as "js_tessera_TMXLayerInfo_getProperties"; a wrong class name here would
// still compile and only mislabel the methods.
#define JSB_PREFIX "js_tessera_TMXLayerInfo_"
// Only the property accessors are offered to scripts. Any other member of the layer description
// needs an entry here, before JS_FS_END, to become callable.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setProperties),
    JSB_METHOD(getProperties),
    JSB_CTOR(Self),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace layer_info

namespace tileset {
using Self = tessera::TMXTilesetInfo;
#define JSB_PREFIX "js_tessera_TMXTilesetInfo_"
// There is no init entry, and the class registers no statics, so `new` is the one way this binding
// itself offers to make a tileset description.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(rectForGID),
    JSB_CTOR(Self),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace tileset

namespace map_info {
using Self = tessera::TMXMapInfo;
#define JSB_PREFIX "js_tessera_TMXMapInfo_"
// A description made by `new` is filled through initWithTMXFile or initWithXML. The entries are
// bare names, which works while a name has a single signature; a method that gains an overload has
// to move to JSB_FN with jsb::pick, as done for other classes.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setObjectGroups),
    JSB_METHOD(setTileSize),
    JSB_METHOD(initWithTMXFile),
    JSB_METHOD(getOrientation),
    JSB_METHOD(isStoringCharacters),
    JSB_METHOD(setLayers),
    JSB_METHOD(parseXMLFile),
    JSB_METHOD(getParentElement),
    JSB_METHOD(setTMXFileName),
    JSB_METHOD(parseXMLString),
    JSB_METHOD(getLayers),
    JSB_METHOD(getTilesets),
    JSB_METHOD(getParentGID),
    JSB_METHOD(setParentElement),
    JSB_METHOD(initWithXML),
    JSB_METHOD(setParentGID),
    JSB_METHOD(getLayerAttribs),
    JSB_METHOD(getTileSize),
    JSB_METHOD(getTileProperties),
    JSB_METHOD(getObjectGroups),
    JSB_METHOD(getTMXFileName),
    JSB_METHOD(setCurrentString),
    JSB_METHOD(setProperties),
    JSB_METHOD(setOrientation),
    JSB_METHOD(setTileProperties),
    JSB_METHOD(setMapSize),
    JSB_METHOD(setStoringCharacters),
    JSB_METHOD(getMapSize),
    JSB_METHOD(setTilesets),
    JSB_METHOD(getProperties),
    JSB_METHOD(getCurrentString),
    JSB_METHOD(setLayerAttribs),
    JSB_CTOR(Self),
    JS_FS_END,
};
// These make and fill a description in one call, the counterparts of `new` followed by an init. A
// function pointer carries no C++ default arguments, so a default would have to be listed after
// the function.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JSB_FN("createWithXML", jsb::StaticChecked, JSB_PREFIX "createWithXML", &Self::createWithXML),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace map_info

}  // namespace JSB_FILE
}  // namespace

// Outside the nested namespaces neither Self nor a plain kMethods is visible, hence the full type
// and the group:: qualifier. Leaving out .statics means this registration gives scripts no create.
JSB_CLASS(tessera::TMXObjectGroup, TMXObjectGroup, {
    .name = "TMXObjectGroup",
    .constructor = jsb::strict<tessera::TMXObjectGroup>,
    .methods = group::kMethods,
});

JSB_CLASS(tessera::TMXLayerInfo, TMXLayerInfo, {
    .name = "TMXLayerInfo",
    .constructor = jsb::strict<tessera::TMXLayerInfo>,
    .methods = layer_info::kMethods,
});

JSB_CLASS(tessera::TMXTilesetInfo, TMXTilesetInfo, {
    .name = "TMXTilesetInfo",
    .constructor = jsb::strict<tessera::TMXTilesetInfo>,
    .methods = tileset::kMethods,
});

// The only one of the four registrations here with a .statics table.
JSB_CLASS(tessera::TMXMapInfo, TMXMapInfo, {
    .name = "TMXMapInfo",
    .constructor = jsb::strict<tessera::TMXMapInfo>,
    .methods = map_info::kMethods,
    .statics = map_info::kStatics,
});
