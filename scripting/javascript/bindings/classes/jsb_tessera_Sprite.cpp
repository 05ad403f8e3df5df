// "Sprite": the textured quad node, alone or drawn by a batch node.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/base/Array.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Sprite;
using tessera::Node;
using tessera::Rect;
using tessera::Size;
using tessera::Texture2D;
using jsb::pick;
#define JSB_PREFIX "js_tessera_Sprite_"

// The one- and two-argument forms come from the node; bound here so `this` must be a sprite.
constexpr auto kAddChild1 = [](Self* s, Node* child) { s->addChild(child); };
constexpr auto kAddChild2 = [](Self* s, Node* child, int zOrder) { s->addChild(child, zOrder); };
// Only the batch node that holds the sprite among its descendants: that one lets go of its
// sprites when it goes, any other would leave the sprite pointing at it and its atlas.
constexpr auto kSetBatchNode = [](Self* s, tessera::SpriteBatchNode* batch) -> jsb::Checked<void> {
    tessera::Array* held = batch->getDescendants();
    if (held == nullptr || !held->containsObject(s)) return jsb::refuse(JSB_PREFIX "setBatchNode");
    s->setBatchNode(batch);
    return {};
};
// A texture atlas has no script class: no script object is one.
constexpr auto kSetTextureAtlas = [](Self*, jsb::NoScriptClass<tessera::TextureAtlas>) {};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(draw),
    JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild", kAddChild1, kAddChild2,
           pick<void(Node*, int, int)>(&Self::addChild)),
    JSB_METHOD(setTexture),
    JSB_FN("isFlippedX", jsb::Method, JSB_PREFIX "isFlipX", &Self::isFlipX),
    JSB_METHOD(getTexture),
    JSB_METHOD(setRotationY),
    JSB_METHOD(setRotationX),
    JSB_METHOD(setScale),
    JSB_METHOD(setOpacity),
    JSB_METHOD(setDisplayFrameWithAnimationName),
    JSB_METHOD(setScaleX),
    JSB_METHOD(setAnchorPoint),
    JSB_METHOD(getBatchNode),
    JSB_METHOD(getOffsetPosition),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(updateDisplayedOpacity),
    JSB_METHOD(initWithSpriteFrameName),
    JSB_METHOD(setVertexZ),
    JSB_METHOD(reorderChild),
    JSB_FN("setTextureRect", jsb::Overloaded, JSB_PREFIX "setTextureRect",
           pick<void(const Rect&)>(&Self::setTextureRect),
           pick<void(const Rect&, bool, const Size&)>(&Self::setTextureRect)),
    // One script name for the plain initialisation and the two file forms, by count.
    JSB_FN("init", jsb::Overloaded, JSB_PREFIX "initWithFile", &Self::init,
           pick<bool(const char*)>(&Self::initWithFile),
           pick<bool(const char*, const Rect&)>(&Self::initWithFile)),
    JSB_METHOD(isFrameDisplayed),
    JSB_METHOD(getAtlasIndex),
    JSB_METHOD(setRotation),
    JSB_METHOD(setDisplayFrame),
    JSB_FN("setBatchNode", jsb::Method, JSB_PREFIX "setBatchNode", kSetBatchNode),
    JSB_METHOD(setScaleY),
    JSB_FN("initWithTexture", jsb::Overloaded, JSB_PREFIX "initWithTexture",
           pick<bool(Texture2D*)>(&Self::initWithTexture),
           pick<bool(Texture2D*, const Rect&)>(&Self::initWithTexture),
           pick<bool(Texture2D*, const Rect&, bool)>(&Self::initWithTexture)),
    JSB_FN("setTextureAtlas", jsb::Method, JSB_PREFIX "setTextureAtlas", kSetTextureAtlas),
    JSB_METHOD(setFlipY),
    JSB_METHOD(setFlipX),
    JSB_METHOD(removeAllChildrenWithCleanup),
    JSB_METHOD(isDirty),
    JSB_METHOD(setAtlasIndex),
    JSB_METHOD(updateDisplayedColor),
    JSB_METHOD(setDirty),
    JSB_METHOD(isTextureRectRotated),
    JSB_METHOD(sortAllChildren),
    JSB_METHOD(getTextureRect),
    JSB_METHOD(ignoreAnchorPointForPosition),
    JSB_METHOD(setColor),
    JSB_METHOD(getTextureAtlas),
    JSB_METHOD(initWithSpriteFrame),
    // Both arguments, unlike the node's.
    JSB_FN("removeChild", jsb::Method, JSB_PREFIX "removeChild", pick<void(Node*, bool)>(&Self::removeChild)),
    JSB_METHOD(updateTransform),
    JSB_FN("isFlippedY", jsb::Method, JSB_PREFIX "isFlipY", &Self::isFlipY),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_METHOD(setVertexRect),
    JSB_METHOD(setSkewX),
    JSB_METHOD(setSkewY),
    JSB_METHOD(setVisible),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    // The file name goes to the engine as it is (a leading "#" names a file, not a frame).
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*()>(&Self::create),
           pick<Self*(const char*)>(&Self::create), pick<Self*(const char*, const Rect&)>(&Self::create)),
    JSB_FN("createWithTexture", jsb::Static, JSB_PREFIX "createWithTexture",
           pick<Self*(Texture2D*)>(&Self::createWithTexture),
           pick<Self*(Texture2D*, const Rect&)>(&Self::createWithTexture)),
    JSB_FN("createWithSpriteFrameName", jsb::StaticChecked, JSB_PREFIX "createWithSpriteFrameName",
           &Self::createWithSpriteFrameName),
    JSB_FN("createWithSpriteFrame", jsb::StaticChecked, JSB_PREFIX "createWithSpriteFrame",
           &Self::createWithSpriteFrame),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Sprite, Sprite, {
    .name = "Sprite",
    .parent = jsb::type<tessera::NodeRGBA>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
