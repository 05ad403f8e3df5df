// "MenuItemToggle": an item that shows one of its sub-items and moves to the next on each
// activation. The toggle uses every element of its sub-item list as a menu item, so a list that
// holds anything else is refused before the engine is called.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Array.h"
#include "tessera/menus/MenuItemToggle.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MenuItemToggle;
using jsb::Checked;
#define JSB_PREFIX "js_tessera_MenuItemToggle_"

bool onlyItems(tessera::Array* items) {
    for (unsigned int i = 0; i < items->count(); ++i) {
        if (dynamic_cast<tessera::MenuItem*>(items->getObjectAtIndex(i)) == nullptr) return false;
    }
    return true;
}

constexpr auto kSetSubItems = [](Self* toggle, tessera::Array* items) -> Checked<void> {
    if (!onlyItems(items)) return jsb::refuse(JSB_PREFIX "setSubItems");
    toggle->setSubItems(items);
    return {};
};

const JSFunctionSpec kMethods[] = {
    JSB_FN("setSubItems", jsb::Method, JSB_PREFIX "setSubItems", kSetSubItems),
    JSB_METHOD(initWithItem),
    JSB_METHOD(setSelectedIndex),
    JSB_METHOD(setEnabled),
    JSB_METHOD(getSelectedIndex),
    JSB_METHOD(addSubItem),
    JSB_METHOD(activate),
    JSB_METHOD(selected),
    JSB_METHOD(unselected),
    JSB_METHOD(getSelectedItem),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::MenuItemToggle, MenuItemToggle, {
    .name = "MenuItemToggle",
    .parent = jsb::type<tessera::MenuItem>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
