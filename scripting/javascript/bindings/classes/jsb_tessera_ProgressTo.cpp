// "ProgressTo" and "ProgressFromTo": drive a progress timer's percentage, from where it stands or
// over a fixed range; on another node they do nothing. ProgressTo has no reverse (null).
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/ProgressTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace progress_to {
using Self = tessera::ProgressTo;
#define JSB_PREFIX "js_tessera_ProgressTo_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(clone),
    JSB_OWN(reverse),
    JSB_OWN(initWithDuration),
    JSB_OWN(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace progress_to

namespace progress_from_to {
using Self = tessera::ProgressFromTo;
#define JSB_PREFIX "js_tessera_ProgressFromTo_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(clone),
    JSB_OWN(reverse),
    JSB_OWN(initWithDuration),
    JSB_OWN(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace progress_from_to

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ProgressFromTo, ProgressFromTo, {
    .name = "ProgressFromTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::ProgressFromTo>,
    .methods = progress_from_to::kMethods,
    .statics = progress_from_to::kStatics,
});

JSB_CLASS(tessera::ProgressTo, ProgressTo, {
    .name = "ProgressTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::ProgressTo>,
    .methods = progress_to::kMethods,
    .statics = progress_to::kStatics,
});
