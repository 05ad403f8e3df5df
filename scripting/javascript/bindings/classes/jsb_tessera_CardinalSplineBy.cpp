// "CardinalSplineBy": a cardinal spline through points relative to the target's position at start;
// initWithDuration, getPoints and update are CardinalSplineTo's.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/CardinalSplineBy.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::CardinalSplineBy;
#define JSB_PREFIX "js_tessera_CardinalSplineBy_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(clone),
    JSB_OWN(updatePosition),
    JSB_OWN(reverse),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::CardinalSplineBy, CardinalSplineBy, {
    .name = "CardinalSplineBy",
    .parent = jsb::type<tessera::CardinalSplineTo>,
    .constructor = jsb::strict<tessera::CardinalSplineBy>,
    .methods = kMethods,
});
