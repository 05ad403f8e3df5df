// "TransitionFade" (through a colour, black by default) and "TransitionCrossFade".
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/transitions/TransitionFade.h"

namespace {
namespace JSB_FILE {

namespace fade {
using Self = tessera::TransitionFade;
using tessera::Color3B;
using tessera::Scene;
// Adjacent string literals join, so JSB_PREFIX "create" becomes
// "js_tessera_TransitionFade_create". The prefix is undefined again at the end of the namespace so
// that cross_fade can define its own.
#define JSB_PREFIX "js_tessera_TransitionFade_"
// Both forms are listed because this entry hides the two-argument initWithDuration of the
// TransitionScene parent. The address of an overloaded method is ambiguous by itself, so jsb::pick
// names the signature wanted.
const JSFunctionSpec kMethods[] = {
    JSB_FN("initWithDuration", jsb::Overloaded, JSB_PREFIX "initWithDuration",
           jsb::pick<bool(float, Scene*, const Color3B&)>(&Self::initWithDuration),
           jsb::pick<bool(float, Scene*)>(&Self::initWithDuration)),
    JSB_CTOR(Self),
    JS_FS_END,
};
// create(1.5, scene) fits the two-argument form and create(1.5, scene, colour) the three-argument
// one.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create",
           jsb::pick<Self*(float, Scene*, const Color3B&)>(&Self::create),
           jsb::pick<Self*(float, Scene*)>(&Self::create)),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace fade

namespace cross_fade {
using Self = tessera::TransitionCrossFade;
#define JSB_PREFIX "js_tessera_TransitionCrossFade_"
// Only draw is bound again here; initWithDuration, finish, cleanup and hideOutShowIn come from the
// TransitionScene parent.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(draw),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace cross_fade

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::TransitionFade, TransitionFade, {
    .name = "TransitionFade",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionFade>,
    .methods = fade::kMethods,
    .statics = fade::kStatics,
});

JSB_CLASS(tessera::TransitionCrossFade, TransitionCrossFade, {
    .name = "TransitionCrossFade",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionCrossFade>,
    .methods = cross_fade::kMethods,
    .statics = cross_fade::kStatics,
});
