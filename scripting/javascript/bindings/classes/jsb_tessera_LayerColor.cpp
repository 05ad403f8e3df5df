// "LayerColor": a layer filled with one colour.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/layers/LayerColor.h"

namespace {
namespace JSB_FILE {

using Self = tessera::LayerColor;
using tessera::Color4B;
using jsb::pick;
// Adjacent string literals join, so JSB_PREFIX "create" reads "js_tessera_LayerColor_create".
// Define it before the tables that use it.
#define JSB_PREFIX "js_tessera_LayerColor_"

// The init forms take no argument, one (colour) or three (colour, width, height), so two arguments
// fit none of them. Because initWithColor is overloaded, pick has to spell out each signature.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(changeWidthAndHeight),
    JSB_METHOD(setColor),
    JSB_METHOD(draw),
    JSB_METHOD(setOpacity),
    // One script name for the plain initialisation and the two colour forms, by count.
    JSB_FN("init", jsb::Overloaded, JSB_PREFIX "initWithColor", &Self::init,
           pick<bool(const Color4B&)>(&Self::initWithColor),
           pick<bool(const Color4B&, float, float)>(&Self::initWithColor)),
    JSB_METHOD(changeWidth),
    JSB_METHOD(setContentSize),
    JSB_METHOD(changeHeight),
    JSB_CTOR(Self),
    JS_FS_END,
};

// Takes the same argument counts as init: none, one or three.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*()>(&Self::create),
           pick<Self*(const Color4B&)>(&Self::create),
           pick<Self*(const Color4B&, float, float)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// Names Self and the tables without qualification, so it must follow the namespaces above.
JSB_CLASS(tessera::LayerColor, LayerColor, {
    .name = "LayerColor",
    .parent = jsb::type<tessera::LayerRGBA>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
