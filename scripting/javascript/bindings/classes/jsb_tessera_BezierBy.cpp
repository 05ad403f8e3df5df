// "BezierBy" and "BezierTo": moves along a cubic Bezier curve, relative to the start or to
// absolute points. initWithDuration reads its curve as the three-point array the hand-written
// `create` functions take: without it a script-made curve would be three zero points.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/BezierBy.h"
#include "tessera/actions/BezierTo.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace bezier_by {
using Self = tessera::BezierBy;
#define JSB_PREFIX "js_tessera_BezierBy_"
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(update),
    JSB_CTOR(Self),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace bezier_by

namespace bezier_to {
using Self = tessera::BezierTo;
#define JSB_PREFIX "js_tessera_BezierTo_"
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_CTOR(Self),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace bezier_to

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::BezierBy, BezierBy, {
    .name = "BezierBy",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::BezierBy>,
    .methods = bezier_by::kMethods,
});

JSB_CLASS(tessera::BezierTo, BezierTo, {
    .name = "BezierTo",
    .parent = jsb::type<tessera::BezierBy>,
    .constructor = jsb::plain<tessera::BezierTo>,
    .methods = bezier_to::kMethods,
});
