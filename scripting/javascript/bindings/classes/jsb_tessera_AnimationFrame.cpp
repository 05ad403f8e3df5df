// "AnimationFrame": one step of an animation, a sprite frame for a number of delay units.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Dictionary.h"
#include "tessera/sprites/AnimationFrame.h"
#include "tessera/sprites/SpriteFrame.h"

namespace {
namespace JSB_FILE {

using Self = tessera::AnimationFrame;
#define JSB_PREFIX "js_tessera_AnimationFrame_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setSpriteFrame),
    JSB_METHOD(getUserInfo),
    JSB_METHOD(setDelayUnits),
    JSB_METHOD(clone),
    JSB_METHOD(getSpriteFrame),
    JSB_METHOD(getDelayUnits),
    JSB_METHOD(setUserInfo),
    JSB_METHOD(initWithSpriteFrame),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::AnimationFrame, AnimationFrame, {
    .name = "AnimationFrame",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
