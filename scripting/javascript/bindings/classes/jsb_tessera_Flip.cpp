// "FlipX" and "FlipY": mirror the target sprite's texture (or put it back) at once.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/FlipX.h"
#include "tessera/actions/FlipY.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace flip_x {
using Self = tessera::FlipX;
// Adjacent string literals join, so JSB_PREFIX "create" below becomes js_tessera_FlipX_create. The
// macro is undefined after this class's tables because it may not be redefined with other text
// while it still stands.
#define JSB_PREFIX "js_tessera_FlipX_"
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(initWithFlipX), JSB_METHOD(clone), JSB_METHOD(reverse), JSB_METHOD(update),
    JSB_CTOR(Self),            JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace flip_x

namespace flip_y {
using Self = tessera::FlipY;
#define JSB_PREFIX "js_tessera_FlipY_"
// JS_FS_END is the entry at which the script engine stops walking the array, so new methods go
// before it.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(initWithFlipY), JSB_METHOD(clone), JSB_METHOD(reverse), JSB_METHOD(update),
    JSB_CTOR(Self),            JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace flip_y

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::FlipX, FlipX, {
    .name = "FlipX",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::strict<tessera::FlipX>,
    .methods = flip_x::kMethods,
    .statics = flip_x::kStatics,
});

// Both tables must come from flip_y: the flip_x arrays have the same names and element type, so a
// wrong namespace here would still compile.
JSB_CLASS(tessera::FlipY, FlipY, {
    .name = "FlipY",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::strict<tessera::FlipY>,
    .methods = flip_y::kMethods,
    .statics = flip_y::kStatics,
});
