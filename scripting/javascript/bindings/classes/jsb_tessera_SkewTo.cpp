// "SkewTo" and "SkewBy": skews to angles, or by angles (degrees).
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/SkewBy.h"
#include "tessera/actions/SkewTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace skew_to {
using Self = tessera::SkewTo;
#define JSB_PREFIX "js_tessera_SkewTo_"
// initWithDuration is bound by name alone, without the pick that the scale and rotation actions
// need to choose between their two-value and three-value forms.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(clone),
    JSB_METHOD(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace skew_to

namespace skew_by {
using Self = tessera::SkewBy;
#define JSB_PREFIX "js_tessera_SkewBy_"
// update is missing from this table and reaches a SkewBy through its parent, SkewTo.
// initWithDuration, in contrast, is bound again here, so a SkewBy finds its own entry before the
// inherited one.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace skew_by

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::SkewTo, SkewTo, {
    .name = "SkewTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::strict<tessera::SkewTo>,
    .methods = skew_to::kMethods,
    .statics = skew_to::kStatics,
});

// SkewTo as parent is what supplies update to scripts; under ActionInterval directly, that SkewTo
// entry would be lost.
JSB_CLASS(tessera::SkewBy, SkewBy, {
    .name = "SkewBy",
    .parent = jsb::type<tessera::SkewTo>,
    .constructor = jsb::plain<tessera::SkewBy>,
    .methods = skew_by::kMethods,
    .statics = skew_by::kStatics,
});
