// "CardinalSplineTo": moves its target along a cardinal spline through absolute points. Its point
// array argument must be a PointArray, which has no script class: any value fails to convert, so
// scripts make splines with `create` and an array of points; getPoints gives null. A spline with
// fewer than two points leaves the node where it is.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/CardinalSplineTo.h"
#include "tessera/actions/PointArray.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::CardinalSplineTo;
#define JSB_PREFIX "js_tessera_CardinalSplineTo_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(reverse),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, jsb::ClassArg<tessera::PointArray> points, float tension) {
               return self->initWithDuration(duration, points.native, tension);
           }),
    JSB_OWN(getPoints),
    JSB_OWN(updatePosition),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::CardinalSplineTo, CardinalSplineTo, {
    .name = "CardinalSplineTo",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::strict<tessera::CardinalSplineTo>,
    .methods = kMethods,
});
