// "LabelTTF": text in a system font, rendered into the sprite's texture.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/labels/LabelTTF.h"

namespace {
namespace JSB_FILE {

using Self = tessera::LabelTTF;
using tessera::Size;
using tessera::TextHAlignment;
using tessera::TextVAlignment;
using jsb::pick;
#define JSB_PREFIX "js_tessera_LabelTTF_"

using Text3 = bool(const char*, const char*, float);
using Text5 = bool(const char*, const char*, float, const Size&, TextHAlignment);
using Text6 = bool(const char*, const char*, float, const Size&, TextHAlignment, TextVAlignment);

// The trailing true in five of these entries fills the last parameter when a script leaves it out:
// disableStroke() acts as disableStroke(true). The initWithString forms take three, five or six
// arguments. None takes four, so a script that passes the dimensions must pass the horizontal
// alignment too.
const JSFunctionSpec kMethods[] = {
    // A missing texture-update flag is true: the label renders at once.
    JSB_FN("enableShadow", jsb::Method, JSB_PREFIX "enableShadow", &Self::enableShadow, true),
    JSB_METHOD(setDimensions),
    JSB_METHOD(getFontSize),
    JSB_METHOD(getString),
    JSB_METHOD(setTextDefinition),
    JSB_METHOD(setFontName),
    JSB_METHOD(getHorizontalAlignment),
    JSB_METHOD(initWithStringAndTextDefinition),
    JSB_METHOD(setString),
    JSB_FN("initWithString", jsb::Overloaded, JSB_PREFIX "initWithString", pick<Text5>(&Self::initWithString),
           pick<Text3>(&Self::initWithString), pick<Text6>(&Self::initWithString)),
    JSB_METHOD(init),
    JSB_FN("setFontFillColor", jsb::Method, JSB_PREFIX "setFontFillColor", &Self::setFontFillColor, true),
    JSB_FN("enableStroke", jsb::Method, JSB_PREFIX "enableStroke", &Self::enableStroke, true),
    JSB_METHOD(getDimensions),
    JSB_METHOD(setVerticalAlignment),
    JSB_METHOD(setFontSize),
    JSB_METHOD(getVerticalAlignment),
    JSB_METHOD(getTextDefinition),
    JSB_METHOD(getFontName),
    JSB_METHOD(setHorizontalAlignment),
    JSB_FN("disableShadow", jsb::Method, JSB_PREFIX "disableShadow", &Self::disableShadow, true),
    JSB_FN("disableStroke", jsb::Method, JSB_PREFIX "disableStroke", &Self::disableStroke, true),
    JSB_CTOR(Self),
    JS_FS_END,
};

// The signatures are spelt out here because Text3, Text5 and Text6 return bool, as initWithString
// does, while create returns the new label. Besides the forms with three, five and six arguments
// there is one with none. A new text form has to be added both here and to initWithString, or the
// two will accept different calls.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create",
           pick<Self*(const char*, const char*, float, const Size&, TextHAlignment)>(&Self::create),
           pick<Self*(const char*, const char*, float)>(&Self::create), pick<Self*()>(&Self::create),
           pick<Self*(const char*, const char*, float, const Size&, TextHAlignment, TextVAlignment)>(
               &Self::create)),
    JSB_FN("createWithFontDefinition", jsb::StaticChecked, JSB_PREFIX "createWithFontDefinition",
           &Self::createWithFontDefinition),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// The fields are set by name, and C++ requires them in the order in which the struct declares
// them, so a field added here must go in its proper place.
JSB_CLASS(tessera::LabelTTF, LabelTTF, {
    .name = "LabelTTF",
    .parent = jsb::type<tessera::Sprite>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
