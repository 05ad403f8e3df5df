// "AnimationCache", "SpriteFrameCache" and "TextureCache": the engine's shared resource caches.
// A cache a script makes with `new` is a separate one, not the shared cache, and lives as long as
// something holds it.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/base/Dictionary.h"
#include "tessera/platform/Image.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace {
namespace JSB_FILE {

namespace animations {
using Self = tessera::AnimationCache;
#define JSB_PREFIX "js_tessera_AnimationCache_"
const JSFunctionSpec kMethods[] = {
    JSB_FN("getAnimation", jsb::Method, JSB_PREFIX "animationByName", &Self::animationByName),
    JSB_METHOD(addAnimation),
    JSB_METHOD(init),
    JSB_METHOD(addAnimationsWithDictionary),
    JSB_FN("removeAnimation", jsb::Method, JSB_PREFIX "removeAnimationByName", &Self::removeAnimationByName),
    JSB_FN("addAnimations", jsb::Method, JSB_PREFIX "addAnimationsWithFile", &Self::addAnimationsWithFile),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("destroyInstance", jsb::Static, JSB_PREFIX "destroyInstance", &Self::destroyInstance),
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace animations

namespace frames {
using Self = tessera::SpriteFrameCache;
#define JSB_PREFIX "js_tessera_SpriteFrameCache_"
// Two strings come first, so a texture object given as the second argument is read as a texture
// file name (its string form); the texture arm is reached only when that string conversion fails.
const JSFunctionSpec kMethods[] = {
    JSB_FN("addSpriteFrames", jsb::Overloaded, JSB_PREFIX "addSpriteFramesWithFile",
           jsb::pick<void(const char*, const char*)>(&Self::addSpriteFramesWithFile),
           jsb::pick<void(const char*)>(&Self::addSpriteFramesWithFile),
           jsb::pick<void(const char*, tessera::Texture2D*)>(&Self::addSpriteFramesWithFile)),
    JSB_METHOD(addSpriteFrame),
    JSB_METHOD(removeUnusedSpriteFrames),
    JSB_FN("getSpriteFrame", jsb::Method, JSB_PREFIX "getSpriteFrameByName", &Self::getSpriteFrameByName),
    JSB_METHOD(removeSpriteFramesFromFile),
    JSB_METHOD(init),
    JSB_METHOD(removeSpriteFrames),
    JSB_METHOD(removeSpriteFramesFromTexture),
    JSB_METHOD(removeSpriteFrameByName),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("destroyInstance", jsb::Static, JSB_PREFIX "destroyInstance", &Self::destroyInstance),
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace frames

namespace textures {
using Self = tessera::TextureCache;
#define JSB_PREFIX "js_tessera_TextureCache_"
// Images have no script class: every object given is refused.
tessera::Texture2D* addUIImage(Self*, jsb::NoScriptClass<tessera::Image>, const char*) { return nullptr; }

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(dumpCachedTextureInfo),
    JSB_METHOD(addETCImage),
    JSB_FN("addUIImage", jsb::Method, JSB_PREFIX "addUIImage", &addUIImage),
    JSB_METHOD(removeTextureForKey),
    JSB_METHOD(textureForKey),
    JSB_METHOD(snapshotTextures),
    JSB_METHOD(addPVRImage),
    JSB_METHOD(addImage),
    JSB_METHOD(removeAllTextures),
    JSB_METHOD(removeUnusedTextures),
    JSB_METHOD(removeTexture),
    JSB_CTOR(Self),
    JS_FS_END,
};
void reloadAllTextures() { Self::getInstance()->reloadAllTextures(); }
const JSFunctionSpec kStatics[] = {
    JSB_FN("destroyInstance", jsb::Static, JSB_PREFIX "destroyInstance", &Self::destroyInstance),
    JSB_FN("reloadAllTextures", jsb::Static, JSB_PREFIX "reloadAllTextures", &reloadAllTextures),
    JSB_FN("getInstance", jsb::Static, JSB_PREFIX "getInstance", &Self::getInstance),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace textures

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::AnimationCache, AnimationCache, {
    .name = "AnimationCache",
    .constructor = jsb::strict<tessera::AnimationCache>,
    .methods = animations::kMethods,
    .statics = animations::kStatics,
});

JSB_CLASS(tessera::SpriteFrameCache, SpriteFrameCache, {
    .name = "SpriteFrameCache",
    .methods = frames::kMethods,
    .statics = frames::kStatics,
});

JSB_CLASS(tessera::TextureCache, TextureCache, {
    .name = "TextureCache",
    .constructor = jsb::strict<tessera::TextureCache>,
    .methods = textures::kMethods,
    .statics = textures::kStatics,
});
