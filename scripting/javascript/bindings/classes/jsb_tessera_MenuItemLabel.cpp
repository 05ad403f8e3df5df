// "MenuItemLabel": an item showing a label node; initWithLabel takes the script's callback.
#include "scripting/javascript/bindings/classes/jsb_tessera_MenuItemCallback.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/menus/MenuItemLabel.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MenuItemLabel;
using tessera::Node;
#define JSB_PREFIX "js_tessera_MenuItemLabel_"

// Stands between the script and the engine's initWithLabel, whose second argument is a native
// callback and not a script value.
constexpr auto kInitWithLabel = [](Self* item, Node* label, const jsb::ScriptValue& callback) {
    return item->initWithLabel(label, jsb::menu_callback(item, callback));
};

// setEnabled, activate, selected and unselected are also in the MenuItem table; the entries here
// bind the label item's own versions. isEnabled, isSelected and rect are not repeated and come
// from the parent.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setEnabled),
    JSB_METHOD(setLabel),
    JSB_METHOD(activate),
    JSB_METHOD(getDisabledColor),
    JSB_METHOD(setString),
    JSB_METHOD(selected),
    JSB_FN("initWithLabel", jsb::Method, JSB_PREFIX "initWithLabel", kInitWithLabel),
    JSB_METHOD(setDisabledColor),
    JSB_METHOD(getLabel),
    JSB_METHOD(unselected),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::MenuItemLabel, MenuItemLabel, {
    .name = "MenuItemLabel",
    .parent = jsb::type<tessera::MenuItem>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
