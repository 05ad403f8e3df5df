// plugin.PluginParam(kind, value): a typed parameter for the call-by-name functions, owned by its
// script object and deleted when the collector finalizes the object.
#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <memory>

#include "plugin/jsbindings/jsb_pluginx_extension.h"
#include "plugin/jsbindings/pluginx_conversions.h"
#include "plugin/jsbindings/pluginx_proxy.h"
#include "plugin/protocols/PluginParam.h"
#include "scripting/javascript/bindings/jsb_native.h"

using tessera::plugin::PluginParam;

namespace {

// The order matters here: the pair table is searched by the parameter's address, so the record has
// to go before the memory does. Otherwise a later allocation at the same address could be matched
// with this stale record.
void js_plugin_PluginParam_finalize(JS::GCContext*, JSObject* obj) {
    const JS::Value& slot = JS::GetReservedSlot(obj, pluginx::kNativeSlot);
    // Reserved slots start out undefined, so an object that never received a parameter has nothing
    // to delete.
    if (slot.isUndefined()) {
        return;
    }
    auto* param = static_cast<PluginParam*>(slot.toPrivate());
    // Its pair is normally gone already (the tables forget dead objects before finalizers run).
    pluginx::js_proxy_t* proxy = pluginx::js_proxy_for_native(param);
    // Only a record that still names this object is removed; one that names another object has to
    // stay. The unbarriered read keeps the collector's read barrier away from an object that is
    // being finalized.
    if (proxy != nullptr && proxy->obj.unbarrieredGet() == obj) {
        pluginx::js_remove_proxy_pair(proxy, nullptr);
    }
    delete param;
}

// The entries go by position: the seventh is the finalizer.
constexpr JSClassOps kPluginParamOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, js_plugin_PluginParam_finalize, nullptr, nullptr, nullptr,
};
// JSCLASS_FOREGROUND_FINALIZE keeps the finalizer on the main thread, which it needs because it
// changes the shared pair tables.
constexpr JSClass kPluginParamClass = {
    "PluginParam", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kPluginParamOps, nullptr, nullptr,
    nullptr,
};

// The native parameter of the kind, or null when the kind is unknown or the value does not convert.
std::unique_ptr<PluginParam> makeParam(JSContext* cx, int32_t kind, JS::HandleValue value) {
    switch (kind) {
        case PluginParam::kParamTypeInt: {
            int32_t n = 0;
            return pluginx::jsval_to_int(cx, value, &n) ? std::make_unique<PluginParam>(n) : nullptr;
        }
        case PluginParam::kParamTypeFloat: {
            double d = 0;
            // The double is narrowed to float, so 0.1 arrives as about 0.100000001. NaN passes
            // here, unlike for the int kind: undefined becomes a NaN parameter.
            return JS::ToNumber(cx, value, &d) ? std::make_unique<PluginParam>(static_cast<float>(d)) : nullptr;
        }
        case PluginParam::kParamTypeBool:
            // Truthiness cannot fail: 0 and an empty string give false, while the text "false"
            // gives true.
            return std::make_unique<PluginParam>(JS::ToBoolean(value));
        case PluginParam::kParamTypeString: {
            std::string text;
            return pluginx::jsval_to_std_string(cx, value, &text) ? std::make_unique<PluginParam>(text.c_str())
                                                                  : nullptr;
        }
        case PluginParam::kParamTypeStringMap: {
            tessera::plugin::StringMap map;
            return pluginx::jsval_to_param_string_map(cx, value, &map) ? std::make_unique<PluginParam>(std::move(map))
                                                                       : nullptr;
        }
        default:
            return nullptr;
    }
}

// The parameter stays in a unique_ptr until an object is paired with it, so each earlier return
// frees it.
bool js_plugin_PluginParam_constructor(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 2) {
        pluginx::report(cx, "%s", "wrong number of arguments");
        return false;
    }
    int32_t kind = 0;
    std::unique_ptr<PluginParam> param;
    // jsval_to_int cuts fractions, so 1.9 selects kind 1. A kind that does not convert leaves
    // param null and ends in the same error as a bad value.
    if (pluginx::jsval_to_int(cx, args[0], &kind)) {
        param = makeParam(cx, kind, args[1]);
    }
    // A failed conversion may have reported its own error; the constructor's message replaces it.
    if (!param) {
        JS_ClearPendingException(cx);
        pluginx::report(cx, "%s", "wrong number of arguments");
        return false;
    }
    pluginx::js_type_class_t* type = pluginx::js_find_type_class(pluginx::TypeTest<PluginParam>::s_id());
    if (type == nullptr) {
        pluginx::report(cx, "%s", "Invalid Native Object");
        return false;
    }
    JS::RootedObject proto(cx, type->proto);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, type->jsclass, proto));
    if (!obj || !pluginx::js_new_proxy_pair(pluginx::NativeKind::Param, param.get(), obj)) {
        return false;
    }
    // Owned by the object from here: its finalizer deletes it.
    param.release();
    args.rval().setObject(*obj);
    return true;
}

}  // namespace

void js_register_plugin_PluginParam(JSContext* cx, JS::HandleObject ns) {
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, nullptr, &kPluginParamClass,
                                            jsb::native<js_plugin_PluginParam_constructor>, 0, nullptr, nullptr,
                                            nullptr, nullptr));
    if (!proto) {
        return;
    }
    JS::RootedValue classObject(cx);
    // JS_InitClass has already put the constructor on the namespace; it is defined again to make
    // it enumerable and read-only. A failure here leaves the type unregistered, and the
    // constructor then reports "Invalid Native Object".
    if (!JS_GetProperty(cx, ns, kPluginParamClass.name, &classObject) ||
        !JS_DefineProperty(cx, ns, kPluginParamClass.name, classObject, JSPROP_ENUMERATE | JSPROP_READONLY)) {
        return;
    }
    pluginx::js_register_type_class(pluginx::TypeTest<PluginParam>::s_id(), &kPluginParamClass, proto, nullptr);
}
