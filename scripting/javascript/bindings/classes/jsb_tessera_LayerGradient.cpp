// "LayerGradient": a colour layer shaded from a start to an end colour along a vector.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/layers/LayerGradient.h"

namespace {
namespace JSB_FILE {

using Self = tessera::LayerGradient;
using tessera::Color4B;
using tessera::Point;
using jsb::pick;
#define JSB_PREFIX "js_tessera_LayerGradient_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(getStartColor),
    JSB_METHOD(isCompressedInterpolation),
    JSB_METHOD(getStartOpacity),
    JSB_METHOD(setVector),
    JSB_METHOD(setStartOpacity),
    JSB_METHOD(setCompressedInterpolation),
    JSB_METHOD(setEndOpacity),
    JSB_METHOD(getVector),
    // The plain initialisation, then start, end and vector, then start and end (vector (0, -1)).
    JSB_FN("init", jsb::Overloaded, JSB_PREFIX "initWithColor", &Self::init,
           pick<bool(const Color4B&, const Color4B&, const Point&)>(&Self::initWithColor),
           pick<bool(const Color4B&, const Color4B&)>(&Self::initWithColor)),
    JSB_METHOD(setEndColor),
    JSB_METHOD(getEndColor),
    JSB_METHOD(getEndOpacity),
    JSB_METHOD(setStartColor),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*()>(&Self::create),
           pick<Self*(const Color4B&, const Color4B&, const Point&)>(&Self::create),
           pick<Self*(const Color4B&, const Color4B&)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::LayerGradient, LayerGradient, {
    .name = "LayerGradient",
    .parent = jsb::type<tessera::LayerColor>,
    .constructor = jsb::plain<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
