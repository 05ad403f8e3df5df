/*
 * Gives test scripts a global object whose functions read and reset what the test plugins and
 * service recorders have collected, and trigger events that script cannot cause by itself. Each
 * function is wrapped by jsb::native and follows the engine's rule: set a return value and return
 * true, or return false with an exception pending. State stays in the shared recorders, settings
 * and plugin manager, so scripts must reset it between checks.
 */
#include "tests/plugin/support/PluginTestGlobals.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/GCAPI.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "os/foundation/Settings.h"
#include "os/services/StatisticsClient.h"
#include "os/services/WeChatClient.h"
#include "plugin/jsbindings/pluginx_proxy.h"
#include "plugin/protocols/PluginManager.h"
#include "plugin/protocols/PluginUtilsIOS.h"
#include "plugin/protocols/ResultWrappers.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "tests/plugin/support/TestPlugins.h"

namespace plugin_test {

namespace {

// Creating a string can start a collection that moves or frees objects, so the values collect in a
// rooted vector until the array exists. An empty list gives an empty array.
bool toArray(JSContext* cx, const JS::CallArgs& args, const std::vector<std::string>& lines) {
    JS::RootedValueVector values(cx);
    for (const std::string& line : lines) {
        JSString* text = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(line.data(), line.size()));
        if (!text || !values.append(JS::StringValue(text))) return false;
    }
    JSObject* array = JS::NewArrayObject(cx, values);
    if (!array) return false;
    args.rval().setObject(*array);
    return true;
}

bool calls(JSContext* cx, const JS::CallArgs& args) { return toArray(cx, args, plugin_test::calls()); }

bool clearCalls(JSContext*, const JS::CallArgs& args) {
    plugin_test::calls().clear();
    args.rval().setUndefined();
    return true;
}

bool statistics(JSContext* cx, const JS::CallArgs& args) {
    return toArray(cx, args, os::services::StatisticsClient::shared().record().texts());
}

bool wechat(JSContext* cx, const JS::CallArgs& args) {
    return toArray(cx, args, os::services::WeChatClient::shared().record().texts());
}

bool resetRecorders(JSContext*, const JS::CallArgs& args) {
    os::services::StatisticsClient::shared().reset();
    os::services::WeChatClient::shared().reset();
    args.rval().setUndefined();
    return true;
}

bool setWeChatInstalled(JSContext*, const JS::CallArgs& args) {
    // A missing argument reads as undefined, so a call without one sets the flag to false.
    os::Settings::instance().set("services.wechatInstalled", nlohmann::json(JS::ToBoolean(args.get(0))));
    args.rval().setUndefined();
    return true;
}

// A user result reported by native code for the loaded plugin, with no script object made for it.
bool reportAsUser(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedString name(cx, JS::ToString(cx, args.get(0)));
    int32_t code = 0;
    // Both conversions can run script and throw, in which case the exception is passed on. A
    // missing code converts to 0.
    if (!name || !JS::ToInt32(cx, args.get(1), &code)) return false;
    JS::UniqueChars text = JS_EncodeStringToUTF8(cx, name);
    if (!text) return false;
    auto* protocol = tessera::plugin::PluginManager::getInstance()->loadPlugin(text.get());
    auto* data = protocol ? tessera::plugin::PluginUtilsIOS::nativeDataOf(protocol) : nullptr;
    // If the name cannot be loaded, the wrapper is still called, with a null native, so its own
    // handling of an unknown plugin is exercised.
    tessera::plugin::UserWrapper::onActionResult(data ? data->obj.get() : nullptr, code, "native");
    args.rval().setUndefined();
    // The report can run script listeners. If one left an exception pending, returning true would
    // hide it from the caller.
    return !JS_IsExceptionPending(cx);
}

bool gc(JSContext* cx, const JS::CallArgs& args) {
    // Scheduling all zones has to come first, because the collection covers only scheduled ones.
    // It is not incremental, so it is finished when the script goes on to read counts().
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    args.rval().setUndefined();
    return true;
}

bool counts(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    JS::RootedValue value(cx);
    // One rooted value is reused for the three properties, since JS_SetProperty can allocate.
    value.setNumber(static_cast<double>(pluginx::native_proxy_count()));
    if (!JS_SetProperty(cx, out, "natives", value)) return false;
    value.setNumber(static_cast<double>(pluginx::script_proxy_count()));
    if (!JS_SetProperty(cx, out, "scripts", value)) return false;
    value.setNumber(static_cast<double>(pluginx::type_class_count()));
    if (!JS_SetProperty(cx, out, "types", value)) return false;
    args.rval().setObject(*out);
    return true;
}

// The number after each native only sets the function's length property. It does not enforce a
// count, so the natives handle missing arguments themselves.
const JSFunctionSpec kFunctions[] = {
    JS_FN("calls", jsb::native<calls>, 0, 0),
    JS_FN("clearCalls", jsb::native<clearCalls>, 0, 0),
    JS_FN("statistics", jsb::native<statistics>, 0, 0),
    JS_FN("wechat", jsb::native<wechat>, 0, 0),
    JS_FN("resetRecorders", jsb::native<resetRecorders>, 0, 0),
    JS_FN("setWeChatInstalled", jsb::native<setWeChatInstalled>, 1, 0),
    JS_FN("reportAsUser", jsb::native<reportAsUser>, 2, 0),
    JS_FN("gc", jsb::native<gc>, 0, 0),
    JS_FN("counts", jsb::native<counts>, 0, 0),
    JS_FS_END,
};

}  // namespace

// The context must already be in the global's realm, as the new object is created in the current
// one. Failure is not returned; it leaves an exception pending on the context.
void registerPluginTestGlobals(JSContext* cx, JS::HandleObject global) {
    registerTestPlugins();
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object || !JS_DefineProperty(cx, global, "__pluginTest", object, JSPROP_READONLY)) return;
    JS_DefineFunctions(cx, object, kFunctions);
}

}  // namespace plugin_test
