/*
 * Carries native plugin callbacks to script objects and lets scripts call plugin functions by
 * name. A setter wraps the script's object in a listener, installs it on the protocol and keeps it
 * in g_listeners; a later native callback converts its arguments and calls the function of the
 * same name on that object. All listeners share one context, which the setters fill in and the
 * teardown clears, and without it callbacks do nothing. The functions are defined on existing
 * prototypes, so the protocol classes have to be registered first.
 */
#include "plugin/jsbindings/jsb_pluginx_extension.h"

#include <js/PropertyAndElement.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "plugin/jsbindings/jsb_pluginx_protocols.h"
#include "plugin/jsbindings/pluginx_listeners.h"
#include "plugin/jsbindings/pluginx_method.h"
#include "plugin/protocols/PluginParam.h"
#include "scripting/javascript/bindings/ScriptingCore.h"

using namespace tessera::plugin;

namespace pluginx {

namespace {

// The context every listener calls back in: the one its setter was called in.
JSContext* g_listenerContext = nullptr;

// Owns a listener for as long as it is installed. The protocol is handed only the raw pointer, so
// an entry may be destroyed only once its protocol has let go of the listener, has received
// another one or is itself going away.
struct Installed {
    std::unique_ptr<ScriptListener> listener;
    // Takes the listener off its protocol (which outlives the VM).
    std::function<void()> detach;
};
// Keyed by native_key of the protocol, with one listener for each key; setting another replaces
// the entry.
std::map<const void*, Installed> g_listeners;

// Teardown in a fixed order: empty the shared map, detach each listener, destroy them, then drop
// the context. Working on a local map means that a change to g_listeners during a detach cannot
// disturb the loop.
void releaseAllListeners() {
    auto listeners = std::move(g_listeners);
    // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
    g_listeners.clear();
    for (auto& [protocol, installed] : listeners) {
        installed.detach();
    }
    // The listeners and the roots they hold go only after every protocol has been told to forget
    // them.
    listeners.clear();
    g_listenerContext = nullptr;
}

// Erases without calling detach, since the protocol is going away. If the entry stayed, the
// teardown would later call the setter on a dead protocol.
void forgetProtocol(const void* protocol) { g_listeners.erase(protocol); }

// The record of the plugin's script object for a callback that passes the plugin: none when no
// script object was ever made for it (the callback then calls nothing).
js_proxy_t* scriptProxyOf(PluginProtocol* plugin) {
    return plugin != nullptr ? pluginx::js_proxy_for_native(pluginx::native_key(plugin)) : nullptr;
}

}  // namespace

// Does nothing without a context, which is the state before the first setter call and after the
// teardown.
void ScriptListener::call(const char* name, const JS::HandleValueArray& args) {
    JSContext* cx = g_listenerContext;
    if (cx == nullptr) {
        return;
    }
    // Rooted for the whole call: the script function may install another listener, which deletes
    // this one and its own root on the object.
    JS::RootedValue owner(cx, JS::ObjectValue(*object_));
    ScriptingCore::getInstance()->callFunctionByName(owner, name, args);
}

// Passes the code, the text and the info map as three script values. For example, code 0 with a
// null text and the pair id/a calls onPayResult(0, "", {id: "a"}).
void Pluginx_PurchaseResult::onPayResult(int32_t ret, const char* msg, StringMap info) {
    JSContext* cx = g_listenerContext;
    if (cx == nullptr) return;
    // The array is rooted because converting a later argument allocates and may start a
    // collection, which would otherwise lose the earlier values.
    JS::RootedValueArray<3> args(cx);
    args[0].set(pluginx::int32_to_jsval(cx, ret));
    args[1].set(pluginx::c_string_to_jsval(cx, msg ? msg : ""));
    // The map arrives as a plain object, or as null when building it fails.
    args[2].set(pluginx::string_map_to_jsval(cx, info));
    call("onPayResult", args);
}

void Pluginx_AdsListener::onAdsResult(int32_t code, const char* msg) {
    JSContext* cx = g_listenerContext;
    if (cx == nullptr) return;
    JS::RootedValueArray<2> args(cx);
    args[0].set(pluginx::int32_to_jsval(cx, code));
    args[1].set(pluginx::c_string_to_jsval(cx, msg ? msg : ""));
    call("onAdsResult", args);
}

void Pluginx_AdsListener::onPlayerGetPoints(ProtocolAds* plugin, int32_t points) {
    JSContext* cx = g_listenerContext;
    if (cx == nullptr) return;
    // Looked up before anything is converted: without a script object for the plugin there is no
    // first argument to pass, so the callback is dropped.
    js_proxy_t* proxy = scriptProxyOf(plugin);
    if (proxy == nullptr) return;
    JS::RootedValueArray<2> args(cx);
    args[0].setObjectOrNull(proxy->obj.get());
    args[1].set(pluginx::int32_to_jsval(cx, points));
    call("onPlayerGetPoints", args);
}

void Pluginx_ShareResult::onShareResult(int32_t ret, const char* msg) {
    JSContext* cx = g_listenerContext;
    if (cx == nullptr) return;
    JS::RootedValueArray<2> args(cx);
    args[0].set(pluginx::int32_to_jsval(cx, ret));
    args[1].set(pluginx::c_string_to_jsval(cx, msg ? msg : ""));
    call("onShareResult", args);
}

void Pluginx_SocialResult::onSocialResult(int32_t code, const char* msg) {
    JSContext* cx = g_listenerContext;
    if (cx == nullptr) return;
    JS::RootedValueArray<2> args(cx);
    args[0].set(pluginx::int32_to_jsval(cx, code));
    args[1].set(pluginx::c_string_to_jsval(cx, msg ? msg : ""));
    call("onSocialResult", args);
}

// Like onPlayerGetPoints, passes the plugin's own script object first, so one listener can tell
// several plugins apart.
void Pluginx_UserActionListener::onActionResult(ProtocolUser* plugin, int32_t code, const char* msg) {
    JSContext* cx = g_listenerContext;
    if (cx == nullptr) return;
    js_proxy_t* proxy = scriptProxyOf(plugin);
    if (proxy == nullptr) return;
    JS::RootedValueArray<3> args(cx);
    args[0].setObjectOrNull(proxy->obj.get());
    args[1].set(pluginx::int32_to_jsval(cx, code));
    args[2].set(pluginx::c_string_to_jsval(cx, msg ? msg : ""));
    call("onActionResult", args);
}

// The cast separates listeners made by a script from native ones; a null listener also gives null.
JSObject* listener_object(AdsListener* listener) {
    auto* scripted = dynamic_cast<Pluginx_AdsListener*>(listener);
    return scripted != nullptr ? scripted->object() : nullptr;
}

}  // namespace pluginx

namespace {

using pluginx::Installed;

// The listener setters: setResultListener, setAdsListener, setListener, setActionListener.
template <class P, class L, auto Set>
bool setListener(JSContext* cx, const JS::CallArgs& args) {
    // One context serves all listeners, so the latest setter call decides which one they use.
    pluginx::g_listenerContext = cx;
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    P* protocol = pluginx::js_native_of<P>(self);
    // The count is checked before the protocol, so a call that is wrong in both ways gets the
    // count message.
    if (args.length() != 1) {
        pluginx::report(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(args.length()), 1);
        return false;
    }
    if (protocol == nullptr) {
        pluginx::report(cx, "%s", "Invalid Native Object");
        return false;
    }
    // A listener object must be an object: anything else has no functions to call.
    if (!args[0].isObject()) {
        // null and undefined are refused too, so a script can replace a listener here but not
        // remove it.
        pluginx::report(cx, "%s", "Error processing arguments");
        return false;
    }
    // The local pointer owns the listener until the map takes it over, after the protocol has
    // already received its address.
    auto listener = std::make_unique<L>(cx, &args[0].toObject());
    (protocol->*Set)(listener.get());
    const void* key = pluginx::native_key(protocol);
    // Replacing deletes the old listener (and its root) only after the new one is installed.
    pluginx::g_listeners[key] = Installed{std::move(listener), [protocol] { (protocol->*Set)(nullptr); }};
    args.rval().setUndefined();
    return true;
}

// Selects, at compile time, which native call callWithParams makes and how its result is
// converted.
enum class Returns { Nothing, String, Int, Float, Bool };

// Called as (name, param, ...). It collects the native parameters behind the script objects, then
// makes the one call that R stands for.
template <Returns R>
bool callWithParams(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() == 0) {
        pluginx::report(cx, "%s", "wrong number of arguments");
        return false;
    }
    std::string name;
    if (!pluginx::jsval_to_std_string(cx, args[0], &name)) {
        pluginx::report_unless_pending(cx, "Error processing arguments");
        return false;
    }
    // Borrowed pointers: the script objects own the parameters, and the call's arguments keep
    // those objects alive until it returns.
    std::vector<PluginParam*> params;
    for (unsigned i = 1; i < args.length(); ++i) {
        // The first null or undefined ends the list: (name, a, null, b) passes only a, and b is
        // not even checked.
        if (args[i].isNullOrUndefined()) {
            break;
        }
        // Only PluginParam objects are parameters; numbers, strings and other objects are refused.
        PluginParam* param = args[i].isObject() ? pluginx::js_native_of<PluginParam>(&args[i].toObject()) : nullptr;
        if (param == nullptr) {
            pluginx::report(cx, "%s", "Invalid Native Object");
            return false;
        }
        params.push_back(param);
    }
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    PluginProtocol* protocol = pluginx::js_native_of<PluginProtocol>(self);
    if (protocol == nullptr) {
        pluginx::report(cx, "%s", "Invalid Native Object");
        return false;
    }
    if constexpr (R == Returns::Nothing) {
        protocol->callFuncWithParam(name.c_str(), params);
        args.rval().setUndefined();
    } else if constexpr (R == Returns::String) {
        args.rval().set(pluginx::std_string_to_jsval(cx, protocol->callStringFuncWithParam(name.c_str(), params)));
    } else if constexpr (R == Returns::Int) {
        args.rval().set(pluginx::int32_to_jsval(cx, protocol->callIntFuncWithParam(name.c_str(), params)));
    } else if constexpr (R == Returns::Float) {
        // A NaN from native code may carry bits that clash with the engine's value tags, so it is
        // brought to the standard form first.
        args.rval().set(JS::CanonicalizedDoubleValue(protocol->callFloatFuncWithParam(name.c_str(), params)));
    } else {
        args.rval().setBoolean(protocol->callBoolFuncWithParam(name.c_str(), params));
    }
    // The native call may have run a script listener before returning. When listener_threw says
    // so, false makes this call fail for the script as well.
    return !pluginx::listener_threw(cx);
}

// Scripts can neither overwrite nor delete these functions, and without JSPROP_ENUMERATE they do
// not show up in a for-in loop.
constexpr unsigned kExtraFlags = JSPROP_READONLY | JSPROP_PERMANENT;

// False when the class has no registered prototype. The raw pointer is rooted at once, because
// defining functions allocates.
bool defineOn(JSContext* cx, const char* className, const JSFunctionSpec* functions) {
    JS::RootedObject proto(cx, pluginx_prototype_of(className));
    return proto && JS_DefineFunctions(cx, proto, functions);
}

}  // namespace

void register_plugin_extras(JSContext* cx, JS::HandleObject global) {
    if (!pluginx::machinery_init(cx)) {
        return;
    }
    // Both hooks are in place before any setter is reachable from script, so no listener can be
    // installed without its cleanup.
    pluginx::set_teardown_hook(pluginx::releaseAllListeners);
    pluginx::set_protocol_gone_hook(pluginx::forgetProtocol);
    JS::RootedObject ns(cx, pluginx_namespace(cx, global));
    if (!ns) {
        return;
    }
    // The extra parentheses keep the commas of the template arguments from splitting the JS_FN
    // macro's arguments.
    static const JSFunctionSpec kIAP[] = {
        JS_FN("setResultListener",
              (jsb::native<setListener<ProtocolIAP, pluginx::Pluginx_PurchaseResult, &ProtocolIAP::setResultListener>>),
              1, kExtraFlags),
        JS_FS_END,
    };
    static const JSFunctionSpec kAds[] = {
        JS_FN("setAdsListener",
              (jsb::native<setListener<ProtocolAds, pluginx::Pluginx_AdsListener, &ProtocolAds::setAdsListener>>), 1,
              kExtraFlags),
        JS_FS_END,
    };
    static const JSFunctionSpec kShare[] = {
        JS_FN("setResultListener",
              (jsb::native<setListener<ProtocolShare, pluginx::Pluginx_ShareResult, &ProtocolShare::setResultListener>>),
              1, kExtraFlags),
        JS_FS_END,
    };
    static const JSFunctionSpec kSocial[] = {
        JS_FN("setListener",
              (jsb::native<setListener<ProtocolSocial, pluginx::Pluginx_SocialResult, &ProtocolSocial::setListener>>), 1,
              kExtraFlags),
        JS_FS_END,
    };
    static const JSFunctionSpec kUser[] = {
        JS_FN("setActionListener",
              (jsb::native<
                  setListener<ProtocolUser, pluginx::Pluginx_UserActionListener, &ProtocolUser::setActionListener>>),
              1, kExtraFlags),
        JS_FS_END,
    };
    // Defined on the PluginProtocol prototype, so the protocol classes inherit them.
    static const JSFunctionSpec kProtocol[] = {
        JS_FN("callFuncWithParam", jsb::native<callWithParams<Returns::Nothing>>, 1, kExtraFlags),
        JS_FN("callStringFuncWithParam", jsb::native<callWithParams<Returns::String>>, 1, kExtraFlags),
        JS_FN("callIntFuncWithParam", jsb::native<callWithParams<Returns::Int>>, 1, kExtraFlags),
        JS_FN("callFloatFuncWithParam", jsb::native<callWithParams<Returns::Float>>, 1, kExtraFlags),
        JS_FN("callBoolFuncWithParam", jsb::native<callWithParams<Returns::Bool>>, 1, kExtraFlags),
        JS_FS_END,
    };
    // Stops at the first class that fails, and PluginParam is then not registered either.
    if (!defineOn(cx, "ProtocolIAP", kIAP) || !defineOn(cx, "ProtocolAds", kAds) ||
        !defineOn(cx, "ProtocolShare", kShare) || !defineOn(cx, "ProtocolSocial", kSocial) ||
        !defineOn(cx, "ProtocolUser", kUser) || !defineOn(cx, "PluginProtocol", kProtocol)) {
        return;
    }
    js_register_plugin_PluginParam(cx, ns);
}
