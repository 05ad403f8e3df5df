// "LabelBMFont": text laid out as one glyph sprite per character from a bitmap font. It extends
// "SpriteBatchNode", so it has the colour and opacity methods of its own. A label made by `new`
// has no atlas until an init or setFntFile gives it one.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/labels/LabelBMFont.h"

namespace {
namespace JSB_FILE {

using Self = tessera::LabelBMFont;
using tessera::Point;
using tessera::TextHAlignment;
using jsb::pick;
#define JSB_PREFIX "js_tessera_LabelBMFont_"

// Automatic width, left alignment, no image offset: the engine's own defaults.
constexpr float kAutomaticWidth = tessera::kLabelAutomaticWidth;
// This value, the width above and the offset below stand in for the last three arguments of
// initWithString, in that order. Given a text, a file and a width of 200, a call still gets left
// alignment and no offset.
constexpr TextHAlignment kLeft = TextHAlignment::LEFT;
constexpr Point kNoOffset{0, 0};

// The cast down from Object is not checked at run time, so this test may be used on a LabelBMFont
// and nothing else. It is attached to that class alone, at the end of the file.
bool hasAtlas(const tessera::Object* label) {
    return static_cast<const Self*>(label)->getTextureAtlas() != nullptr;
}
// The method names are plain text separated by spaces, so the compiler does not notice a misspelt
// or renamed one. Some of them, such as getTexture and getDescendants, are not in the method table
// below.
constexpr js_precondition kInitialised{
    &hasAtlas, "setFntFile getString getFntFile getDescendants getTexture getTextureAtlas",
    jsb::kErrorProcessing};

// A function pointer carries no default arguments, so the shorter forms of create are written as
// calls, where the compiler can choose the overload and fill in what is left out.
constexpr auto kCreate2 = [](const char* text, const char* file) { return Self::create(text, file); };
constexpr auto kCreate3 = [](const char* text, const char* file, float width) {
    return Self::create(text, file, width);
};
constexpr auto kCreate4 = [](const char* text, const char* file, float width, TextHAlignment alignment) {
    return Self::create(text, file, width, alignment);
};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setAnchorPoint),
    JSB_METHOD(createFontChars),
    JSB_METHOD(getString),
    JSB_METHOD(setScale),
    JSB_METHOD(setOpacity),
    JSB_METHOD(setCascadeOpacityEnabled),
    JSB_METHOD(getFntFile),
    JSB_METHOD(updateLabel),
    JSB_METHOD(setWidth),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(isCascadeOpacityEnabled),
    JSB_FN("setString", jsb::Overloaded, JSB_PREFIX "setString", pick<void(const char*)>(&Self::setString),
           pick<void(const char*, bool)>(&Self::setString)),
    JSB_FN("initWithString", jsb::Method, JSB_PREFIX "initWithString", &Self::initWithString, kAutomaticWidth,
           kLeft, kNoOffset),
    JSB_METHOD(setCascadeColorEnabled),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_METHOD(updateDisplayedOpacity),
    JSB_METHOD(init),
    JSB_METHOD(setFntFile),
    JSB_METHOD(getOpacity),
    JSB_METHOD(setLineBreakWithoutSpace),
    JSB_METHOD(setScaleY),
    JSB_METHOD(setScaleX),
    JSB_METHOD(getColor),
    JSB_METHOD(getDisplayedOpacity),
    JSB_METHOD(isCascadeColorEnabled),
    JSB_METHOD(setColor),
    JSB_METHOD(setCString),
    JSB_METHOD(getDisplayedColor),
    JSB_METHOD(updateDisplayedColor),
    JSB_METHOD(setAlignment),
    JSB_CTOR(Self),
    JS_FS_END,
};

// The create forms take four, five, three, no and two arguments, so no two of them share a count.
// A text without a font file matches none.
const JSFunctionSpec kStatics[] = {
    JSB_FN("purgeCachedData", jsb::Static, JSB_PREFIX "purgeCachedData", &Self::purgeCachedData),
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", kCreate4,
           pick<Self*(const char*, const char*, float, TextHAlignment, const Point&)>(&Self::create), kCreate3,
           pick<Self*()>(&Self::create), kCreate2),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// The class keeps the address of kInitialised, which is why that object stands at namespace scope
// and not inside a function.
JSB_CLASS(tessera::LabelBMFont, LabelBMFont, {
    .name = "LabelBMFont",
    .parent = jsb::type<tessera::SpriteBatchNode>,
    .constructor = jsb::strict<Self>,
    .initialised = &kInitialised,
    .methods = kMethods,
    .statics = kStatics,
});
