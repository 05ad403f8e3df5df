// "MenuItemFont": a label item of a system font. The instance methods setFontName, getFontSize,
// setFontSize and getFontName act on the one item (the engine's ...Obj operations); the static
// functions of the same names are the defaults that items take when they are initialised.
#include "scripting/javascript/bindings/classes/jsb_tessera_MenuItemCallback.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/menus/MenuItemFont.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MenuItemFont;
#define JSB_PREFIX "js_tessera_MenuItemFont_"

constexpr auto kInitWithString = [](Self* item, const char* text, const jsb::ScriptValue& callback) {
    return item->initWithString(text, jsb::menu_callback(item, callback));
};

const JSFunctionSpec kMethods[] = {
    JSB_FN("setFontName", jsb::Method, JSB_PREFIX "setFontNameObj", &Self::setFontNameObj),
    JSB_FN("getFontSize", jsb::Method, JSB_PREFIX "getFontSizeObj", &Self::getFontSizeObj),
    JSB_FN("initWithString", jsb::Method, JSB_PREFIX "initWithString", kInitWithString),
    JSB_FN("setFontSize", jsb::Method, JSB_PREFIX "setFontSizeObj", &Self::setFontSizeObj),
    JSB_FN("getFontName", jsb::Method, JSB_PREFIX "getFontNameObj", &Self::getFontNameObj),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("setFontName", jsb::StaticChecked, JSB_PREFIX "setFontName", &Self::setFontName),
    JSB_FN("getFontSize", jsb::StaticChecked, JSB_PREFIX "getFontSize", &Self::getFontSize),
    JSB_FN("getFontName", jsb::StaticChecked, JSB_PREFIX "getFontName", &Self::getFontName),
    JSB_FN("setFontSize", jsb::StaticChecked, JSB_PREFIX "setFontSize", &Self::setFontSize),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::MenuItemFont, MenuItemFont, {
    .name = "MenuItemFont",
    .parent = jsb::type<tessera::MenuItemLabel>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
