// "Animation": animation frames with the time of a delay unit, a loop count and whether the
// sprite's original frame comes back at the end.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Array.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Animation;
#define JSB_PREFIX "js_tessera_Animation_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(getLoops),
    JSB_METHOD(setFrames),
    JSB_METHOD(getFrames),
    JSB_METHOD(addSpriteFrame),
    JSB_METHOD(setRestoreOriginalFrame),
    JSB_METHOD(clone),
    JSB_METHOD(setDelayPerUnit),
    JSB_METHOD(initWithAnimationFrames),
    JSB_METHOD(init),
    // The delay per unit is 0 when left out.
    JSB_FN("initWithSpriteFrames", jsb::Method, JSB_PREFIX "initWithSpriteFrames",
           &Self::initWithSpriteFrames, 0.0f),
    JSB_METHOD(setLoops),
    JSB_FN("addSpriteFrameWithFile", jsb::Method, JSB_PREFIX "addSpriteFrameWithFileName",
           &Self::addSpriteFrameWithFileName),
    JSB_METHOD(getTotalDelayUnits),
    JSB_METHOD(getDelayPerUnit),
    JSB_METHOD(getRestoreOriginalFrame),
    JSB_METHOD(getDuration),
    JSB_METHOD(addSpriteFrameWithTexture),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Animation, Animation, {
    .name = "Animation",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
