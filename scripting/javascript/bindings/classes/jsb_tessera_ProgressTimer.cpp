// "ProgressTimer": shows part of a sprite, swept radially or as a bar, by a percentage. Its
// colour and opacity are its sprite's: a timer without one is refused before the engine is
// called.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/misc/ProgressTimer.h"
#include "tessera/sprites/Sprite.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ProgressTimer;
using jsb::Checked;
using tessera::Color3B;
#define JSB_PREFIX "js_tessera_ProgressTimer_"

// Wrapped rather than bound as a member pointer, so that the first parameter is the timer itself
// and `this` has to be one.
constexpr auto kSetAnchorPoint = [](Self* timer, const tessera::Point& anchor) { timer->setAnchorPoint(anchor); };
// The Checked result carries either the colour or a refusal. The sprite is tested on each call, so
// the outcome follows the sprite the timer holds at that moment.
constexpr auto kGetColor = [](Self* timer) -> Checked<Color3B> {
    if (timer->getSprite() == nullptr) {
        return jsb::refuse<Color3B>(JSB_PREFIX "getColor", jsb::kInvalidNative);
    }
    return {timer->getColor()};
};
// With no value to carry, `refuse` needs no type argument here, and the empty braces at the end
// mean success.
constexpr auto kSetColor = [](Self* timer, const Color3B& color) -> Checked<void> {
    if (timer->getSprite() == nullptr) {
        return jsb::refuse(JSB_PREFIX "setColor", jsb::kInvalidNative);
    }
    timer->setColor(color);
    return {};
};
// The opacity is a single byte, 0 to 255, and the refusal has to name that same type to match the
// declared result.
constexpr auto kGetOpacity = [](Self* timer) -> Checked<uint8_t> {
    if (timer->getSprite() == nullptr) {
        return jsb::refuse<uint8_t>(JSB_PREFIX "getOpacity", jsb::kInvalidNative);
    }
    return {timer->getOpacity()};
};
// The test comes before the write, so a refused call leaves the timer unchanged.
constexpr auto kSetOpacity = [](Self* timer, uint8_t opacity) -> Checked<void> {
    if (timer->getSprite() == nullptr) {
        return jsb::refuse(JSB_PREFIX "setOpacity", jsb::kInvalidNative);
    }
    timer->setOpacity(opacity);
    return {};
};

// Colour and opacity go through the guarded functions above. Listing any of the four with
// JSB_METHOD instead would bind the engine's method directly and lose the sprite test.
const JSFunctionSpec kMethods[] = {
    JSB_FN("setAnchorPoint", jsb::Method, JSB_PREFIX "setAnchorPoint", kSetAnchorPoint),
    JSB_METHOD(draw),
    JSB_METHOD(isReverseDirection),
    JSB_METHOD(setBarChangeRate),
    JSB_METHOD(getPercentage),
    JSB_METHOD(setSprite),
    JSB_METHOD(getType),
    JSB_FN("getOpacity", jsb::Method, JSB_PREFIX "getOpacity", kGetOpacity),
    JSB_FN("setOpacity", jsb::Method, JSB_PREFIX "setOpacity", kSetOpacity),
    JSB_METHOD(getSprite),
    JSB_METHOD(setMidpoint),
    JSB_METHOD(getMidpoint),
    JSB_FN("getColor", jsb::Method, JSB_PREFIX "getColor", kGetColor),
    JSB_METHOD(getBarChangeRate),
    // Overloads by count, so another count is the overload miss.
    JSB_FN("setReverseDirection", jsb::Overloaded, JSB_PREFIX "setReverseDirection", &Self::setReverseDirection),
    JSB_METHOD(initWithSprite),
    JSB_FN("setColor", jsb::Method, JSB_PREFIX "setColor", kSetColor),
    JSB_METHOD(setPercentage),
    JSB_METHOD(setType),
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

// Because the parent is the NodeRGBA class, the guarded entries must stay in this class's own
// table: a script's lookup finds them before anything of the same name on the parent prototype.
JSB_CLASS(tessera::ProgressTimer, ProgressTimer, {
    .name = "ProgressTimer",
    .parent = jsb::type<tessera::NodeRGBA>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
