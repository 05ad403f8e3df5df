// "Camera": the eye, centre and up vectors of a node's look-at camera.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/config/Camera.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Camera;
#define JSB_PREFIX "js_tessera_Camera_"

// Three setters have script names that differ from the native ones, so they are spelled out with
// JSB_FN: a script's setEye calls setEyeXYZ and is labelled "js_tessera_Camera_setEyeXYZ".
// Renaming the label does not rename what scripts call.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(locate),
    JSB_METHOD(restore),
    JSB_FN("setEye", jsb::Method, JSB_PREFIX "setEyeXYZ", &Self::setEyeXYZ),
    JSB_FN("setCenter", jsb::Method, JSB_PREFIX "setCenterXYZ", &Self::setCenterXYZ),
    JSB_METHOD(isDirty),
    JSB_METHOD(init),
    JSB_METHOD(setDirty),
    JSB_FN("setUp", jsb::Method, JSB_PREFIX "setUpXYZ", &Self::setUpXYZ),
    JSB_CTOR(Self),
    JS_FS_END,
};

// getZEye belongs to the class and needs no camera object.
const JSFunctionSpec kStatics[] = {
    JSB_FN("getZEye", jsb::Static, JSB_PREFIX "getZEye", &Self::getZEye),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Camera, Camera, {
    .name = "Camera",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
