// "ScaleTo" and "ScaleBy": scales to factors, or by factors, with one value for both axes or one
// per axis; the argument count picks the engine form.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/ScaleBy.h"
#include "tessera/actions/ScaleTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using jsb::pick;

// Self and JSB_PREFIX are resolved where the macro is expanded, so one text serves both classes.
// pick names the signature because create is overloaded: create(2, 0.5) reaches the two-float form
// and create(2, 0.5, 3) the three-float form. JS_FS_END is part of the text, so an entry added
// after the macro in a table would not be read.
#define JSB_SCALE_STATICS                                                                   \
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*(float, float)>(&Self::create), \
           pick<Self*(float, float, float)>(&Self::create)),                                \
        JS_FS_END

namespace scale_to {
using Self = tessera::ScaleTo;
#define JSB_PREFIX "js_tessera_ScaleTo_"
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_FN("initWithDuration", jsb::Overloaded, JSB_PREFIX "initWithDuration",
           pick<bool(float, float)>(&Self::initWithDuration),
           pick<bool(float, float, float)>(&Self::initWithDuration)),
    JSB_METHOD(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {JSB_SCALE_STATICS};
#undef JSB_PREFIX
}  // namespace scale_to

namespace scale_by {
using Self = tessera::ScaleBy;
#define JSB_PREFIX "js_tessera_ScaleBy_"
// initWithDuration and update have no entry of their own here; scripts reach them on a ScaleBy
// through its parent class, ScaleTo.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {JSB_SCALE_STATICS};
#undef JSB_PREFIX
}  // namespace scale_by

#undef JSB_SCALE_STATICS

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ScaleTo, ScaleTo, {
    .name = "ScaleTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::ScaleTo>,
    .methods = scale_to::kMethods,
    .statics = scale_to::kStatics,
});

// The parent is ScaleTo and not ActionInterval. With ActionInterval here, a ScaleBy would no
// longer inherit the ScaleTo entries that its own table leaves out.
JSB_CLASS(tessera::ScaleBy, ScaleBy, {
    .name = "ScaleBy",
    .parent = jsb::type<tessera::ScaleTo>,
    .constructor = jsb::plain<tessera::ScaleBy>,
    .methods = scale_by::kMethods,
    .statics = scale_by::kStatics,
});
