/*
 * Gives scripts a persistent key/value store under sys.localStorage. Each native checks its
 * argument count, turns its arguments into UTF-8 text and passes them to the C functions of the
 * store. The registration builds the two script objects first, then opens the store and ties its
 * closing to the teardown of the VM, so the natives can count on an open store while scripts run.
 */
#include "scripting/javascript/bindings/js_bindings_system_functions.h"

#include <js/PropertyAndElement.h>

#include <string>

#include "extensions/localstorage/LocalStorage.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "tessera/platform/FileUtils.h"

namespace {

constexpr const char* kArgumentCount = "Invalid number of arguments";
constexpr const char* kProcessing = "Error processing arguments";

bool JSB_localStorageGetItem(JSContext* cx, const JS::CallArgs& args) {
    // The count must match exactly: a surplus argument fails the call too, before anything is
    // converted.
    JSB_PRECONDITION2(args.length() == 1, cx, false, kArgumentCount);
    std::string key;
    JSB_PRECONDITION2(jsval_to_std_string(cx, args[0], &key), cx, false, kProcessing);
    // An absent key and an empty value both read as null.
    args.rval().set(c_string_to_jsval(cx, localStorageGetItem(key.c_str())));
    return true;
}

bool JSB_localStorageSetItem(JSContext* cx, const JS::CallArgs& args) {
    JSB_PRECONDITION2(args.length() == 2, cx, false, kArgumentCount);
    std::string key, value;
    // Both texts are converted before the store is touched, so a value that cannot be converted
    // leaves the old entry in place.
    bool ok = jsval_to_std_string(cx, args[0], &key) && jsval_to_std_string(cx, args[1], &value);
    JSB_PRECONDITION2(ok, cx, false, kProcessing);
    localStorageSetItem(key.c_str(), value.c_str());
    args.rval().setUndefined();
    return true;
}

bool JSB_localStorageRemoveItem(JSContext* cx, const JS::CallArgs& args) {
    JSB_PRECONDITION2(args.length() == 1, cx, false, kArgumentCount);
    std::string key;
    JSB_PRECONDITION2(jsval_to_std_string(cx, args[0], &key), cx, false, kProcessing);
    localStorageRemoveItem(key.c_str());
    args.rval().setUndefined();
    return true;
}

// Read-only and permanent: a script can list these functions but neither replace nor delete them.
constexpr unsigned kAttributes = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;

const JSFunctionSpec kFunctions[] = {
    JS_FN("getItem", jsb::native<JSB_localStorageGetItem>, 1, kAttributes),
    JS_FN("setItem", jsb::native<JSB_localStorageSetItem>, 2, kAttributes),
    JS_FN("removeItem", jsb::native<JSB_localStorageRemoveItem>, 1, kAttributes), JS_FS_END};

}  // namespace

void register_jsb_localStorage(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject sys(cx, JS_NewPlainObject(cx));
    JS::RootedObject storage(cx, JS_NewPlainObject(cx));
    // The chain stops at its first failure and leaves before the store is opened, so no teardown
    // listener is added for a store that was never opened.
    if (!sys || !storage || !JS_DefineProperty(cx, global, "sys", sys, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, sys, "localStorage", storage, JSPROP_ENUMERATE) ||
        !JS_DefineFunctions(cx, storage, kFunctions)) {
        return;
    }
    std::string path = tessera::FileUtils::getInstance()->getWritablePath() + "/jsb.sqlite";
    localStorageInit(path.c_str());
    // The store closes with the VM (a restart opens it again).
    ScriptingCore::getInstance()->addTeardownListener([] { localStorageFree(); }).keep();
}
