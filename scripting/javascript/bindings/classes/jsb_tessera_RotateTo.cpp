// "RotateTo" and "RotateBy": turns to an angle, or by an angle, with one value for both axes or
// one per axis; the argument count picks the engine form.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/RotateBy.h"
#include "tessera/actions/RotateTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using jsb::pick;

// Both rotations bind the same operations in the same order.
#define JSB_ROTATION_METHODS                                                            \
    JSB_METHOD(startWithTarget), JSB_METHOD(clone), JSB_METHOD(reverse),                \
        JSB_FN("initWithDuration", jsb::Overloaded, JSB_PREFIX "initWithDuration",      \
               pick<bool(float, float)>(&Self::initWithDuration),                       \
               pick<bool(float, float, float)>(&Self::initWithDuration)),               \
        JSB_METHOD(update), JSB_CTOR(Self), JS_FS_END
#define JSB_ROTATION_STATICS                                                                \
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*(float, float)>(&Self::create), \
           pick<Self*(float, float, float)>(&Self::create)),                                \
        JS_FS_END

namespace rotate_to {
using Self = tessera::RotateTo;
#define JSB_PREFIX "js_tessera_RotateTo_"
const JSFunctionSpec kMethods[] = {JSB_ROTATION_METHODS};
const JSFunctionSpec kStatics[] = {JSB_ROTATION_STATICS};
#undef JSB_PREFIX
}  // namespace rotate_to

namespace rotate_by {
using Self = tessera::RotateBy;
#define JSB_PREFIX "js_tessera_RotateBy_"
const JSFunctionSpec kMethods[] = {JSB_ROTATION_METHODS};
const JSFunctionSpec kStatics[] = {JSB_ROTATION_STATICS};
#undef JSB_PREFIX
}  // namespace rotate_by

#undef JSB_ROTATION_METHODS
#undef JSB_ROTATION_STATICS

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::RotateTo, RotateTo, {
    .name = "RotateTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::RotateTo>,
    .methods = rotate_to::kMethods,
    .statics = rotate_to::kStatics,
});

JSB_CLASS(tessera::RotateBy, RotateBy, {
    .name = "RotateBy",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::RotateBy>,
    .methods = rotate_by::kMethods,
    .statics = rotate_by::kStatics,
});
