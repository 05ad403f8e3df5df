// "MenuItemAtlasFont": a label item whose label is a character-map label.
#include <cstdint>

#include "scripting/javascript/bindings/classes/jsb_tessera_MenuItemCallback.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/menus/MenuItemAtlasFont.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MenuItemAtlasFont;
#define JSB_PREFIX "js_tessera_MenuItemAtlasFont_"

// The start character travels as an int32 of which the low 8 bits are the character code.
constexpr auto kInitWithString = [](Self* item, const char* text, const char* charMapFile, int width, int height,
                                    int startChar, const jsb::ScriptValue& callback) {
    return item->initWithString(text, charMapFile, width, height,
                                static_cast<char>(static_cast<uint8_t>(startChar)),
                                jsb::menu_callback(item, callback));
};

const JSFunctionSpec kMethods[] = {
    JSB_FN("initWithString", jsb::Method, JSB_PREFIX "initWithString", kInitWithString),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::MenuItemAtlasFont, MenuItemAtlasFont, {
    .name = "MenuItemAtlasFont",
    .parent = jsb::type<tessera::MenuItemLabel>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
