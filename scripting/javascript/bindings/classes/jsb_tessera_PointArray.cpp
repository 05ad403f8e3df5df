// "PointArray": the control points of the spline actions, made and filled by scripts so that a
// spline made with new can be initialised. Points are copied in and out.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/PointArray.h"

namespace {

using Self = tessera::PointArray;
#define JSB_PREFIX "js_tessera_PointArray_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(appendPoint),
    JSB_METHOD(insertPoint),
    JSB_METHOD(getPointAt),
    JSB_METHOD(replacePoint),
    JSB_METHOD(removePointAt),
    JSB_METHOD(setPoints),
    JSB_METHOD(count),
    JSB_METHOD(reversedCopy),
    JSB_METHOD(clone),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace

JSB_CLASS(tessera::PointArray, PointArray, {
    .name = "PointArray",
    .constructor = jsb::standard<tessera::PointArray>,
    .methods = kMethods,
    .statics = kStatics,
});
