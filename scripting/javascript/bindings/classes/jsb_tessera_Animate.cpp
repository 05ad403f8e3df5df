// "Animate": plays a frame animation on a sprite (on another node it does nothing). One made with
// new has no animation until initWithAnimation; until then cloning and reversing give null.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/Animate.h"
#include "tessera/scene/Node.h"
#include "tessera/sprites/Animation.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Animate;
#define JSB_PREFIX "js_tessera_Animate_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    // The accessor's overloads form: any argument is the plain count error.
    JSB_FN("getAnimation", jsb::Overloaded, JSB_PREFIX "getAnimation", &Self::getAnimation),
    JSB_METHOD(reverse),
    JSB_METHOD(clone),
    JSB_METHOD(stop),
    JSB_METHOD(update),
    JSB_METHOD(initWithAnimation),
    JSB_METHOD(setAnimation),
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

JSB_CLASS(tessera::Animate, Animate, {
    .name = "Animate",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::strict<tessera::Animate>,
    .methods = kMethods,
    .statics = kStatics,
});
