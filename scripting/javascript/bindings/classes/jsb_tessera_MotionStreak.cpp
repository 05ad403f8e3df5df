// "MotionStreak": a fading textured ribbon behind a moving head point.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/misc/MotionStreak.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MotionStreak;
using tessera::Color3B;
using tessera::Texture2D;
using jsb::pick;
#define JSB_PREFIX "js_tessera_MotionStreak_"

// The streak's own position setter: the point becomes the ribbon's head, one {x, y} only.
constexpr auto kSetPosition = [](Self* streak, const tessera::Point& head) { streak->setPosition(head); };

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(reset),
    JSB_METHOD(getOpacity),
    JSB_METHOD(setTexture),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(setOpacity),
    JSB_METHOD(getTexture),
    JSB_METHOD(tintWithColor),
    JSB_METHOD(setStartingPositionInitialized),
    // The texture form first; an object without a native ends the call there.
    JSB_FN("initWithFade", jsb::Overloaded, JSB_PREFIX "initWithFade",
           pick<bool(float, float, float, const Color3B&, Texture2D*)>(&Self::initWithFade),
           pick<bool(float, float, float, const Color3B&, const char*)>(&Self::initWithFade)),
    JSB_METHOD(isFastMode),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_METHOD(isStartingPositionInitialized),
    JSB_FN("setPosition", jsb::Method, JSB_PREFIX "setPosition", kSetPosition),
    JSB_METHOD(setFastMode),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create",
           pick<Self*(float, float, float, const Color3B&, Texture2D*)>(&Self::create),
           pick<Self*(float, float, float, const Color3B&, const char*)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::MotionStreak, MotionStreak, {
    .name = "MotionStreak",
    .parent = jsb::type<tessera::NodeRGBA>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
