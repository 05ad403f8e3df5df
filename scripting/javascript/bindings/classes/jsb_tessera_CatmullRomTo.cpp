// "CatmullRomTo": a spline through absolute points with the tension fixed at 0.5.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/CatmullRomTo.h"
#include "tessera/actions/PointArray.h"

namespace {
namespace JSB_FILE {

using Self = tessera::CatmullRomTo;
#define JSB_PREFIX "js_tessera_CatmullRomTo_"

// startWithTarget, updatePosition, update and getPoints are left out because CardinalSplineTo, the
// parent, binds them.
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(reverse),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::ClassArg<tessera::PointArray> points) {
               // Takes no tension, unlike the parent's entry of the same name, which this one
               // hides: scripts pass two arguments here and three there. `native` is the engine
               // object taken out of the script argument.
               return self->initWithDuration(duration, points.native);
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::CatmullRomTo, CatmullRomTo, {
    .name = "CatmullRomTo",
    .parent = jsb::type<tessera::CardinalSplineTo>,
    .constructor = jsb::plain<tessera::CatmullRomTo>,
    .methods = kMethods,
});
