// "CatmullRomBy": a spline through points relative to the target's start with the tension fixed at 0.5.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/CatmullRomBy.h"
#include "tessera/actions/PointArray.h"

namespace {
namespace JSB_FILE {

using Self = tessera::CatmullRomBy;
#define JSB_PREFIX "js_tessera_CatmullRomBy_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(reverse),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::ClassArg<tessera::PointArray> points) {
               return self->initWithDuration(duration, points.native);
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::CatmullRomBy, CatmullRomBy, {
    .name = "CatmullRomBy",
    .parent = jsb::type<tessera::CardinalSplineBy>,
    .constructor = jsb::plain<tessera::CatmullRomBy>,
    .methods = kMethods,
});
