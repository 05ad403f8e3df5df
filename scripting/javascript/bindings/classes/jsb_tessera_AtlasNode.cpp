// "AtlasNode": a node drawn from equally sized tiles of one texture through a texture atlas. A node
// made by `new` (an atlas node, a character-map label, a tile map) has no atlas until an init: the
// class's precondition, which its subclasses share.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/textures/AtlasNode.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"

namespace {
namespace JSB_FILE {

using Self = tessera::AtlasNode;
#define JSB_PREFIX "js_tessera_AtlasNode_"

bool hasAtlas(const tessera::Object* node) { return static_cast<const Self*>(node)->getTextureAtlas() != nullptr; }
// Before an init only the getters of what the node has: no texture, no quads, its colour.
constexpr js_precondition kInitialised{
    &hasAtlas, "getTexture getTextureAtlas getQuadsToDraw getColor isOpacityModifyRGB getString",
    jsb::kErrorProcessing};

// Scripts see the number of quads as an unsigned count.
constexpr auto kGetQuadsToDraw = [](Self* node) { return static_cast<uint32_t>(node->getQuadsToDraw()); };
constexpr auto kSetQuadsToDraw = [](Self* node, uint32_t quads) { node->setQuadsToDraw(static_cast<int>(quads)); };
// A texture atlas has no script class: no script object is one.
constexpr auto kSetTextureAtlas = [](Self*, jsb::NoScriptClass<tessera::TextureAtlas>) {};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(draw),
    JSB_METHOD(updateAtlasValues),
    JSB_METHOD(initWithTexture),
    JSB_METHOD(setColor),
    JSB_METHOD(setOpacity),
    JSB_METHOD(getTexture),
    JSB_FN("setTextureAtlas", jsb::Method, JSB_PREFIX "setTextureAtlas", kSetTextureAtlas),
    JSB_METHOD(getTextureAtlas),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_FN("getQuadsToDraw", jsb::Method, JSB_PREFIX "getQuadsToDraw", kGetQuadsToDraw),
    JSB_METHOD(setTexture),
    JSB_METHOD(getColor),
    JSB_METHOD(initWithTileFile),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_FN("setQuadsToDraw", jsb::Method, JSB_PREFIX "setQuadsToDraw", kSetQuadsToDraw),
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

JSB_CLASS(tessera::AtlasNode, AtlasNode, {
    .name = "AtlasNode",
    .parent = jsb::type<tessera::NodeRGBA>,
    .constructor = jsb::strict<Self>,
    .initialised = &kInitialised,
    .methods = kMethods,
    .statics = kStatics,
});
