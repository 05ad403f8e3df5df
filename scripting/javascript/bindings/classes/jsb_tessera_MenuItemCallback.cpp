/*
 * Turns a script value into the native callback of a menu item. menu_callback roots the item's
 * script object and the value in a wrapper, which the adapter holds; each activation then checks
 * the wrapper, finds the sender's script object and makes the call.
 */
#include "scripting/javascript/bindings/classes/jsb_tessera_MenuItemCallback.h"

#include <memory>

#include "scripting/javascript/bindings/JSFunctionWrapper.h"
#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_type_class.h"

namespace {
namespace JSB_FILE {

struct MenuCallbackAdapter {
    JSContext* cx;
    std::shared_ptr<JSFunctionWrapper> wrapper;

    // The isAlive() test must stay first: cx is a raw pointer, and everything below uses it.
    void operator()(tessera::Object* sender) const {
        if (!wrapper->isAlive()) {
            return;  // the VM the callback belonged to has gone
        }
        ScriptCallGuard guard(cx);
        // Stays null when the sender is not a menu item or no proxy can be had for it.
        JS::RootedValue argument(cx, JS::NullValue());
        if (auto* item = dynamic_cast<tessera::MenuItem*>(sender)) {
            if (js_proxy* proxy = js_get_or_create_proxy<tessera::MenuItem>(cx, item)) {
                argument.setObject(*proxy->script_object);
            }
        }
        JS::RootedValue result(cx);
        if (!wrapper->call(JS::HandleValueArray(argument), &result)) {
            ScriptingCore::getInstance()->reportPendingException();
        }
    }
};

}  // namespace JSB_FILE
}  // namespace

tessera::MenuCallback jsb::menu_callback(tessera::MenuItem* item, const ScriptValue& callback) {
    js_proxy* proxy = js_proxy_for_native(item);
    // Without a proxy the wrapper gets a null object.
    JS::RootedObject self(callback.cx, proxy ? proxy->script_object.get() : nullptr);
    JS::RootedValue function(callback.cx, callback.value ? callback.value->get() : JS::UndefinedValue());
    return JSB_FILE::MenuCallbackAdapter{callback.cx, std::make_shared<JSFunctionWrapper>(callback.cx, self, function)};
}
