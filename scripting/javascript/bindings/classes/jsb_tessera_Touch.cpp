// "Touch": one touch point with its id and its start, previous and current position.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/input/Touch.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Touch;
#define JSB_PREFIX "js_tessera_Touch_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(getPreviousLocationInView),
    JSB_METHOD(getLocation),
    JSB_METHOD(getDelta),
    JSB_METHOD(getStartLocationInView),
    JSB_METHOD(getStartLocation),
    JSB_FN("getId", jsb::Method, JSB_PREFIX "getID", &Self::getID),
    JSB_METHOD(setTouchInfo),
    JSB_METHOD(getLocationInView),
    JSB_METHOD(getPreviousLocation),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Touch, Touch, {
    .name = "Touch",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
