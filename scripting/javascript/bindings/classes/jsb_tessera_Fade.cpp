// "FadeIn", "FadeOut" and "FadeTo": opacity to 255, to 0, or to a given value. Opacity arguments
// keep their low 8 bits (256 fades to 0, -1 to 255).
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/FadeIn.h"
#include "tessera/actions/FadeOut.h"
#include "tessera/actions/FadeTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

// FadeIn and FadeOut bind the same operations in the same order.
#define JSB_FADE_METHODS JSB_METHOD(clone), JSB_METHOD(update), JSB_METHOD(reverse), JSB_CTOR(Self), JS_FS_END
// Self and JSB_PREFIX are resolved where the macro is used, not here: inside fade_in it binds
// FadeIn::create under the label "js_tessera_FadeIn_create". Each namespace must therefore set
// both before its tables.
#define JSB_FADE_STATICS JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create), JS_FS_END

namespace fade_in {
using Self = tessera::FadeIn;
#define JSB_PREFIX "js_tessera_FadeIn_"
// The macro already ends with JS_FS_END, so an entry added after it would lie past the end of the
// table and never be registered.
const JSFunctionSpec kMethods[] = {JSB_FADE_METHODS};
const JSFunctionSpec kStatics[] = {JSB_FADE_STATICS};
#undef JSB_PREFIX
}  // namespace fade_in

namespace fade_out {
using Self = tessera::FadeOut;
#define JSB_PREFIX "js_tessera_FadeOut_"
const JSFunctionSpec kMethods[] = {JSB_FADE_METHODS};
const JSFunctionSpec kStatics[] = {JSB_FADE_STATICS};
#undef JSB_PREFIX
}  // namespace fade_out

namespace fade_to {
using Self = tessera::FadeTo;
#define JSB_PREFIX "js_tessera_FadeTo_"
// Written out in full because FadeTo also binds startWithTarget and initWithDuration, which the
// shared list lacks.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
// The shared macro still fits here, since only the methods differ.
const JSFunctionSpec kStatics[] = {JSB_FADE_STATICS};
#undef JSB_PREFIX
}  // namespace fade_to

#undef JSB_FADE_METHODS
#undef JSB_FADE_STATICS

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::FadeIn, FadeIn, {
    .name = "FadeIn",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::FadeIn>,
    .methods = fade_in::kMethods,
    .statics = fade_in::kStatics,
});

JSB_CLASS(tessera::FadeOut, FadeOut, {
    .name = "FadeOut",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::FadeOut>,
    .methods = fade_out::kMethods,
    .statics = fade_out::kStatics,
});

// FadeTo is a sibling of FadeIn and FadeOut, not their parent, so the entries it adds are not
// inherited by them.
JSB_CLASS(tessera::FadeTo, FadeTo, {
    .name = "FadeTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::FadeTo>,
    .methods = fade_to::kMethods,
    .statics = fade_to::kStatics,
});
