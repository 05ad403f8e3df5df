/*
 * Builds the plugin framework's script classes from tables. Each row of kClasses joins a JSClass,
 * a type id and method lists; register_class turns it into a constructor and prototype and enters
 * them in the type table, where pluginx_prototype_of finds them again. Methods with a fixed
 * argument list come from PLUGINX_METHOD, while the handwritten functions cover optional
 * arguments, the listener getter and the manager's statics. The script objects do not own their
 * natives: the finalizer drops the table record and leaves the native alone.
 */
#include "plugin/jsbindings/jsb_pluginx_protocols.h"

#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <cstring>

#include "plugin/jsbindings/pluginx_listeners.h"
#include "plugin/jsbindings/pluginx_method.h"
#include "plugin/protocols/PluginManager.h"
#include "plugin/protocols/ProtocolAds.h"
#include "plugin/protocols/ProtocolAnalytics.h"
#include "plugin/protocols/ProtocolIAP.h"
#include "plugin/protocols/ProtocolShare.h"
#include "plugin/protocols/ProtocolSocial.h"
#include "plugin/protocols/ProtocolUser.h"
#include "scripting/javascript/bindings/jsb_frame.h"

using namespace tessera::plugin;
using pluginx::Bool;
using pluginx::Int;
using pluginx::Long;
using pluginx::Map;
using pluginx::Str;

namespace {

// Enumerable and not deletable, but not read-only: a script may assign its own function over one
// of these, unlike the listener setters and call-by-name functions.
constexpr unsigned kMethodFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// A collected script object's pair is gone already (the tables forget dead objects first); one
// whose native record still names it is dropped here.
void js_plugin_finalize(JS::GCContext*, JSObject* obj) {
    // An undefined slot means the object never stood for a native, so there is no record to look
    // for.
    const JS::Value& slot = JS::GetReservedSlot(obj, pluginx::kNativeSlot);
    if (slot.isUndefined()) {
        return;
    }
    pluginx::js_proxy_t* proxy = pluginx::js_proxy_for_native(slot.toPrivate());
    // The native outlives its script objects and may be paired with a newer one by now. Removing
    // the record without this comparison would cut that newer object off from its native.
    if (proxy != nullptr && proxy->obj.unbarrieredGet() == obj) {
        pluginx::js_remove_proxy_pair(proxy, nullptr);
    }
}

constexpr JSClassOps kClassOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, js_plugin_finalize, nullptr, nullptr, nullptr,
};

// Foreground finalizing keeps js_plugin_finalize on the main thread, where the pair tables are
// used.
constexpr uint32_t kClassFlags = JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE;

// The name serves three times: PLUGINX_CLASS(ProtocolAds) defines kProtocolAdsClass with the class
// name "ProtocolAds", which is also the property name on the namespace and the key that
// pluginx_prototype_of compares.
#define PLUGINX_CLASS(Name) \
    constexpr JSClass k##Name##Class = {#Name, kClassFlags, &kClassOps, nullptr, nullptr, nullptr};
PLUGINX_CLASS(PluginProtocol)
PLUGINX_CLASS(ProtocolUser)
PLUGINX_CLASS(ProtocolShare)
PLUGINX_CLASS(ProtocolIAP)
PLUGINX_CLASS(ProtocolSocial)
PLUGINX_CLASS(ProtocolAnalytics)
PLUGINX_CLASS(ProtocolAds)
PLUGINX_CLASS(PluginManager)
#undef PLUGINX_CLASS

// logEvent(id[, map]): the map is passed only when given.
bool js_plugin_ProtocolAnalytics_logEvent(JSContext* cx, const JS::CallArgs& args) {
    auto* self = pluginx::this_native<ProtocolAnalytics>(cx, args);
    if (self == nullptr) {
        return false;
    }
    if (args.length() != 1 && args.length() != 2) {
        pluginx::report(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(args.length()), 1);
        return false;
    }
    std::string id;
    bool ok = pluginx::jsval_to_std_string(cx, args[0], &id);
    // Stays null without a second argument, so the native can tell logEvent("a") from
    // logEvent("a", {}), which passes an empty map. An explicit null is no object and is refused.
    std::unique_ptr<StringMap> params;
    if (args.length() == 2) {
        // The conversion stands before "&& ok" so that it runs even when the id has failed; either
        // failure refuses the call.
        ok = pluginx::jsval_to_event_param_map(cx, args[1], &params) && ok;
    }
    if (!ok) {
        // Keeps an exception that the conversion itself raised, such as one thrown by a script's
        // toString, and adds the general message only when there is none.
        pluginx::report_unless_pending(cx, "Error processing arguments");
        return false;
    }
    // Both pointers refer to locals of this function and are valid only during the call.
    self->logEvent(id.c_str(), params.get());
    args.rval().setUndefined();
    return !pluginx::listener_threw(cx);
}

// showAds(info[, position]): position 0 when not given.
bool js_plugin_ProtocolAds_showAds(JSContext* cx, const JS::CallArgs& args) {
    auto* self = pluginx::this_native<ProtocolAds>(cx, args);
    if (self == nullptr) {
        return false;
    }
    if (args.length() != 1 && args.length() != 2) {
        pluginx::report(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(args.length()), 1);
        return false;
    }
    StringMap info;
    bool ok = pluginx::jsval_to_ads_info(cx, args[0], &info);
    // Stays 0 for a single argument. A given position is cut to a whole number, so 2.7 becomes 2,
    // and NaN is refused.
    int32_t position = 0;
    if (args.length() == 2) {
        ok = pluginx::jsval_to_int(cx, args[1], &position) && ok;
    }
    if (!ok) {
        pluginx::report_unless_pending(cx, "Error processing arguments");
        return false;
    }
    // The native call comes only after both arguments have converted, so a bad position shows no
    // ad.
    self->showAds(info, position);
    args.rval().setUndefined();
    return !pluginx::listener_threw(cx);
}

// getAdsListener: the script object of the listener a script installed, or null (also for a
// listener set natively).
bool js_plugin_ProtocolAds_getAdsListener(JSContext* cx, const JS::CallArgs& args) {
    auto* self = pluginx::this_native<ProtocolAds>(cx, args);
    if (self == nullptr) {
        return false;
    }
    if (args.length() != 0) {
        pluginx::report(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(args.length()), 0);
        return false;
    }
    // listener_object returns null both when no listener is set and when the listener was not made
    // by a script, so the script cannot tell the two apart.
    args.rval().setObjectOrNull(pluginx::listener_object(self->getAdsListener()));
    return true;
}

// A static function: it has no native behind "this" to resolve, so only the argument count is
// checked.
bool js_plugin_PluginManager_getInstance(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 0) {
        pluginx::report(cx, "%s", "wrong number of arguments");
        return false;
    }
    return pluginx::set_result(cx, args, PluginManager::getInstance());
}

bool js_plugin_PluginManager_end(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 0) {
        pluginx::report(cx, "%s", "wrong number of arguments");
        return false;
    }
    PluginManager::end();
    args.rval().setUndefined();
    return !pluginx::listener_threw(cx);
}

// A row gives the script name, the class, the native method and then the kinds of its arguments in
// order; a row without kinds takes none. JS_FS_END has to close each table, because the engine
// reads entries until it meets that mark.
const JSFunctionSpec kPluginProtocolMethods[] = {
    PLUGINX_METHOD("getPluginName", PluginProtocol, getPluginName),
    PLUGINX_METHOD("getPluginVersion", PluginProtocol, getPluginVersion),
    PLUGINX_METHOD("getSDKVersion", PluginProtocol, getSDKVersion),
    PLUGINX_METHOD("setDebugMode", PluginProtocol, setDebugMode, Bool),
    JS_FS_END,
};

// Only the protocol's own methods are listed. getPluginName and the others above are reached
// through the parent prototype.
const JSFunctionSpec kProtocolUserMethods[] = {
    PLUGINX_METHOD("isLogined", ProtocolUser, isLogined),
    PLUGINX_METHOD("logout", ProtocolUser, logout),
    PLUGINX_METHOD("configDeveloperInfo", ProtocolUser, configDeveloperInfo, Map),
    PLUGINX_METHOD("login", ProtocolUser, login),
    PLUGINX_METHOD("getSessionID", ProtocolUser, getSessionID),
    JS_FS_END,
};

// onShareResult here is the protocol's method, called by a script with a code and a text. The
// function of the same name on a listener object runs the other way, from native to script.
const JSFunctionSpec kProtocolShareMethods[] = {
    PLUGINX_METHOD("onShareResult", ProtocolShare, onShareResult, Int, Str),
    PLUGINX_METHOD("share", ProtocolShare, share, Map),
    PLUGINX_METHOD("configDeveloperInfo", ProtocolShare, configDeveloperInfo, Map),
    JS_FS_END,
};

// onPayResult is likewise the protocol's own method and takes no info map, while a listener's
// function of that name receives one as its third argument.
const JSFunctionSpec kProtocolIAPMethods[] = {
    PLUGINX_METHOD("payForProduct", ProtocolIAP, payForProduct, Map),
    PLUGINX_METHOD("onPayResult", ProtocolIAP, onPayResult, Int, Str),
    PLUGINX_METHOD("configDeveloperInfo", ProtocolIAP, configDeveloperInfo, Map),
    JS_FS_END,
};

// submitScore shows the order of kinds: the text comes first and the number second, as in
// submitScore("board", 1200).
const JSFunctionSpec kProtocolSocialMethods[] = {
    PLUGINX_METHOD("showLeaderboard", ProtocolSocial, showLeaderboard, Str),
    PLUGINX_METHOD("showAchievements", ProtocolSocial, showAchievements),
    PLUGINX_METHOD("submitScore", ProtocolSocial, submitScore, Str, Long),
    PLUGINX_METHOD("configDeveloperInfo", ProtocolSocial, configDeveloperInfo, Map),
    PLUGINX_METHOD("unlockAchievement", ProtocolSocial, unlockAchievement, Map),
    JS_FS_END,
};

// logEvent is entered with JS_FN because its map may be missing, which a fixed list of kinds does
// not express.
const JSFunctionSpec kProtocolAnalyticsMethods[] = {
    PLUGINX_METHOD("logTimedEventBegin", ProtocolAnalytics, logTimedEventBegin, Str),
    PLUGINX_METHOD("logError", ProtocolAnalytics, logError, Str, Str),
    PLUGINX_METHOD("setCaptureUncaughtException", ProtocolAnalytics, setCaptureUncaughtException, Bool),
    PLUGINX_METHOD("setSessionContinueMillis", ProtocolAnalytics, setSessionContinueMillis, Long),
    JS_FN("logEvent", jsb::native<js_plugin_ProtocolAnalytics_logEvent>, 1, kMethodFlags),
    PLUGINX_METHOD("startSession", ProtocolAnalytics, startSession, Str),
    PLUGINX_METHOD("stopSession", ProtocolAnalytics, stopSession),
    PLUGINX_METHOD("logTimedEventEnd", ProtocolAnalytics, logTimedEventEnd, Str),
    JS_FS_END,
};

// The listener getter is here, but the matching setter is added later by the extras, on this same
// prototype.
const JSFunctionSpec kProtocolAdsMethods[] = {
    JS_FN("showAds", jsb::native<js_plugin_ProtocolAds_showAds>, 1, kMethodFlags),
    PLUGINX_METHOD("hideAds", ProtocolAds, hideAds, Map),
    PLUGINX_METHOD("queryPoints", ProtocolAds, queryPoints),
    PLUGINX_METHOD("spendPoints", ProtocolAds, spendPoints, Int),
    PLUGINX_METHOD("configDeveloperInfo", ProtocolAds, configDeveloperInfo, Map),
    JS_FN("getAdsListener", jsb::native<js_plugin_ProtocolAds_getAdsListener>, 0, kMethodFlags),
    JS_FS_END,
};

const JSFunctionSpec kPluginManagerMethods[] = {
    PLUGINX_METHOD("unloadPlugin", PluginManager, unloadPlugin, Str),
    PLUGINX_METHOD("loadPlugin", PluginManager, loadPlugin, Str),
    JS_FS_END,
};

// These go on the constructor rather than the prototype, so a script writes
// plugin.PluginManager.getInstance().
const JSFunctionSpec kPluginManagerStatics[] = {
    JS_FN("end", jsb::native<js_plugin_PluginManager_end>, 0, kMethodFlags),
    JS_FN("getInstance", jsb::native<js_plugin_PluginManager_getInstance>, 0, kMethodFlags),
    JS_FS_END,
};

// One class to register. The row only points at static tables and owns nothing.
struct ClassEntry {
    const JSClass* jsclass;
    // A function rather than a value, so the id is asked for when the class is registered or
    // looked up, not when the table is set up.
    uint32_t (*typeId)();
    const JSFunctionSpec* methods;
    // Null for a class without static functions.
    const JSFunctionSpec* statics;
    bool protocol;  // the PluginProtocol prototype is its parent
};

// In registration order: PluginProtocol first, its prototype is the parent of the protocols.
const ClassEntry kClasses[] = {
    {&kPluginProtocolClass, pluginx::TypeTest<PluginProtocol>::s_id, kPluginProtocolMethods, nullptr, false},
    {&kProtocolUserClass, pluginx::TypeTest<ProtocolUser>::s_id, kProtocolUserMethods, nullptr, true},
    {&kProtocolShareClass, pluginx::TypeTest<ProtocolShare>::s_id, kProtocolShareMethods, nullptr, true},
    {&kProtocolIAPClass, pluginx::TypeTest<ProtocolIAP>::s_id, kProtocolIAPMethods, nullptr, true},
    {&kProtocolSocialClass, pluginx::TypeTest<ProtocolSocial>::s_id, kProtocolSocialMethods, nullptr, true},
    {&kProtocolAnalyticsClass, pluginx::TypeTest<ProtocolAnalytics>::s_id, kProtocolAnalyticsMethods, nullptr, true},
    {&kProtocolAdsClass, pluginx::TypeTest<ProtocolAds>::s_id, kProtocolAdsMethods, nullptr, true},
    {&kPluginManagerClass, pluginx::TypeTest<PluginManager>::s_id, kPluginManagerMethods, kPluginManagerStatics, false},
};

// Registers one row and enters it in the type table as the last step. A failure on the way returns
// early, so the type stays unknown and pluginx_prototype_of gives null for it.
void register_class(JSContext* cx, JS::HandleObject ns, const ClassEntry& entry) {
    JS::RootedObject parent(cx);
    if (entry.protocol) {
        pluginx::js_type_class_t* base = pluginx::js_find_type_class(pluginx::TypeTest<PluginProtocol>::s_id());
        // Without the PluginProtocol prototype a protocol would lack the common methods, so it is
        // not registered at all.
        if (base == nullptr) {
            return;
        }
        parent = base->proto;
    }
    // Constructing any of them is refused with a catchable error.
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parent, entry.jsclass, jsb_empty_constructor, 0, nullptr,
                                            entry.methods, nullptr, entry.statics));
    if (!proto) {
        return;
    }
    JS::RootedValue classObject(cx);
    // Defines the constructor a second time, as enumerable and read-only, so that a script can
    // list the class but not assign over it.
    if (!JS_GetProperty(cx, ns, entry.jsclass->name, &classObject) ||
        !JS_DefineProperty(cx, ns, entry.jsclass->name, classObject, JSPROP_ENUMERATE | JSPROP_READONLY)) {
        return;
    }
    pluginx::js_register_type_class(entry.typeId(), entry.jsclass, proto, parent);
}

}  // namespace

JSObject* pluginx_namespace(JSContext* cx, JS::HandleObject global) {
    return jsb::namespace_object(cx, global, "plugin");
}

// Null both for a name outside kClasses and for a class whose registration failed. The result is a
// raw pointer, so the caller has to root it before anything that may collect.
JSObject* pluginx_prototype_of(const char* className) {
    for (const ClassEntry& entry : kClasses) {
        if (std::strcmp(entry.jsclass->name, className) == 0) {
            pluginx::js_type_class_t* type = pluginx::js_find_type_class(entry.typeId());
            return type != nullptr ? type->proto.get() : nullptr;
        }
    }
    return nullptr;
}

void register_all_pluginx_protocols(JSContext* cx, JS::HandleObject global) {
    if (!pluginx::machinery_init(cx)) {
        return;
    }
    JS::RootedObject ns(cx, pluginx_namespace(cx, global));
    if (!ns) {
        return;
    }
    // A failed row does not end the loop. If PluginProtocol itself fails, each protocol is skipped
    // in turn, but PluginManager is still tried.
    for (const ClassEntry& entry : kClasses) {
        register_class(cx, ns, entry);
    }
}
