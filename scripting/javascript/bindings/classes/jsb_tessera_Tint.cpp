// "TintBy" and "TintTo": shifts the colour by signed deltas, or takes it to a colour. Deltas keep
// their low 16 bits as signed values, colour components their low 8 bits.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/TintBy.h"
#include "tessera/actions/TintTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

// Both tints bind the same operations in the same order.
#define JSB_TINT_METHODS                                                                    \
    JSB_METHOD(startWithTarget), JSB_METHOD(clone), JSB_METHOD(reverse),                    \
        JSB_METHOD(initWithDuration), JSB_METHOD(update), JSB_CTOR(Self), JS_FS_END
#define JSB_TINT_STATICS JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create), JS_FS_END

namespace tint_by {
using Self = tessera::TintBy;
#define JSB_PREFIX "js_tessera_TintBy_"
const JSFunctionSpec kMethods[] = {JSB_TINT_METHODS};
const JSFunctionSpec kStatics[] = {JSB_TINT_STATICS};
#undef JSB_PREFIX
}  // namespace tint_by

namespace tint_to {
using Self = tessera::TintTo;
#define JSB_PREFIX "js_tessera_TintTo_"
const JSFunctionSpec kMethods[] = {JSB_TINT_METHODS};
const JSFunctionSpec kStatics[] = {JSB_TINT_STATICS};
#undef JSB_PREFIX
}  // namespace tint_to

#undef JSB_TINT_METHODS
#undef JSB_TINT_STATICS

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::TintBy, TintBy, {
    .name = "TintBy",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::TintBy>,
    .methods = tint_by::kMethods,
    .statics = tint_by::kStatics,
});

JSB_CLASS(tessera::TintTo, TintTo, {
    .name = "TintTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::TintTo>,
    .methods = tint_to::kMethods,
    .statics = tint_to::kStatics,
});
