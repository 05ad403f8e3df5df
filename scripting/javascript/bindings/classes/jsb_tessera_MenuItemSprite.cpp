// "MenuItemSprite": an item of three looks (normal, selected, disabled); initWithNormalSprite
// takes all three as nodes and the script's callback.
#include "scripting/javascript/bindings/classes/jsb_tessera_MenuItemCallback.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/menus/MenuItemSprite.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MenuItemSprite;
using tessera::Node;
#define JSB_PREFIX "js_tessera_MenuItemSprite_"

// All three looks are Node pointers, so the compiler cannot catch a swapped pair: script arguments
// one to three must stay normal, selected, disabled, with the callback fourth.
constexpr auto kInitWithNormalSprite = [](Self* item, Node* normal, Node* selected, Node* disabled,
                                          const jsb::ScriptValue& callback) {
    // The item is used twice, as the object to initialise and as the key by which menu_callback
    // finds the script object.
    return item->initWithNormalSprite(normal, selected, disabled, jsb::menu_callback(item, callback));
};

// Unlike the label item's table, this one has no activate entry, so a script's activate() is found
// in the MenuItem table.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setEnabled),
    JSB_METHOD(selected),
    JSB_METHOD(setNormalImage),
    JSB_METHOD(setDisabledImage),
    JSB_FN("initWithNormalSprite", jsb::Method, JSB_PREFIX "initWithNormalSprite", kInitWithNormalSprite),
    JSB_METHOD(setSelectedImage),
    JSB_METHOD(getDisabledImage),
    JSB_METHOD(getSelectedImage),
    JSB_METHOD(getNormalImage),
    JSB_METHOD(unselected),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::MenuItemSprite, MenuItemSprite, {
    .name = "MenuItemSprite",
    .parent = jsb::type<tessera::MenuItem>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
