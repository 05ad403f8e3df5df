#pragma once
// How the plugin classes' methods are entered: the native of `this` first ("Invalid Native
// Object"), then the argument count ("wrong number of arguments: %d, was expecting %d"), then
// every argument converted in order ("Error processing arguments" when any failed), and only then
// the native call. Nothing runs natively before every check passed; nothing is logged.
#include <jsapi.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "plugin/jsbindings/pluginx_conversions.h"
#include "plugin/jsbindings/pluginx_proxy.h"
#include "scripting/javascript/bindings/jsb_native.h"

namespace pluginx {

// Argument kinds: the converted value and how the call receives it.
struct Str {
    using type = std::string;
    static bool from(JSContext* cx, JS::HandleValue v, type* out) { return pluginx::jsval_to_std_string(cx, v, out); }
    static const char* pass(const type& v) { return v.c_str(); }
};
struct Int {
    using type = int32_t;
    static bool from(JSContext* cx, JS::HandleValue v, type* out) { return pluginx::jsval_to_int(cx, v, out); }
    static type pass(type v) { return v; }
};
struct Long {
    using type = long;
    static bool from(JSContext* cx, JS::HandleValue v, type* out) { return pluginx::jsval_to_long(cx, v, out); }
    static type pass(type v) { return v; }
};
struct Bool {
    using type = bool;
    static bool from(JSContext*, JS::HandleValue v, type* out) {
        *out = JS::ToBoolean(v);
        return true;
    }
    static type pass(type v) { return v; }
};
// A string map, read into a fresh map the call receives as its own.
struct Map {
    using type = StringMap;
    static bool from(JSContext* cx, JS::HandleValue v, type* out) { return pluginx::jsval_to_string_map(cx, v, out); }
    static const type& pass(const type& v) { return v; }
};

// The native of `this` as a T, or null after reporting "Invalid Native Object".
template <class T>
T* this_native(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject self(cx);
    if (args.thisv().isObject()) {
        self = &args.thisv().toObject();
    } else if (!args.computeThis(cx, &self)) {
        return nullptr;
    }
    T* native = js_native_of<T>(self);
    if (native == nullptr) {
        report_unless_pending(cx, "Invalid Native Object");
    }
    return native;
}

// A plugin may report at once, inside the call: an exception a script listener threw then is
// pending, and the native fails so the calling script receives it (the host's rule for nested
// entries).
inline bool listener_threw(JSContext* cx) { return JS_IsExceptionPending(cx); }

bool set_result(JSContext* cx, const JS::CallArgs& args, const std::string& text);
bool set_result(JSContext* cx, const JS::CallArgs& args, const char* text);
inline bool set_result(JSContext*, const JS::CallArgs& args, bool value) {
    args.rval().setBoolean(value);
    return true;
}
// A framework object: its one script object, or null.
template <class T>
bool set_result(JSContext* cx, const JS::CallArgs& args, T* native) {
    js_proxy_t* proxy = native != nullptr ? pluginx::js_get_or_create_proxy(cx, native) : nullptr;
    JSObject* obj = proxy != nullptr ? proxy->obj.get() : nullptr;
    args.rval().setObjectOrNull(obj);
    return true;
}

// Converts every argument (also after one failed), then tests the outcome.
template <class... A, size_t... I>
bool convert_all(JSContext* cx, const JS::CallArgs& args, std::tuple<typename A::type...>& values,
                 std::index_sequence<I...>) {
    bool ok = true;
    ((ok = A::from(cx, args[I], &std::get<I>(values)) && ok), ...);
    if (!ok) {
        report_unless_pending(cx, "Error processing arguments");
    }
    return ok;
}

template <class Self, auto Fn, class... A>
bool method(JSContext* cx, const JS::CallArgs& args) {
    Self* self = this_native<Self>(cx, args);
    if (self == nullptr) {
        return false;
    }
    constexpr unsigned count = sizeof...(A);
    if (args.length() != count) {
        report(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(args.length()),
               static_cast<int>(count));
        return false;
    }
    std::tuple<typename A::type...> values;
    if (!convert_all<A...>(cx, args, values, std::index_sequence_for<A...>{})) {
        return false;
    }
    return [&]<size_t... I>(std::index_sequence<I...>) {
        using R = decltype((self->*Fn)(A::pass(std::get<I>(values))...));
        if constexpr (std::is_void_v<R>) {
            (self->*Fn)(A::pass(std::get<I>(values))...);
            args.rval().setUndefined();
            return !listener_threw(cx);
        } else {
            return set_result(cx, args, (self->*Fn)(A::pass(std::get<I>(values))...)) && !listener_threw(cx);
        }
    }(std::index_sequence_for<A...>{});
}

}  // namespace pluginx

// A method table entry: script name, native, argument kinds; enumerable and permanent.
#define PLUGINX_METHOD(name, Self, fn, ...)                                                               \
    JS_FN(name, (jsb::native<pluginx::method<Self, &Self::fn __VA_OPT__(, ) __VA_ARGS__>>),               \
          (pluginx::arity<__VA_ARGS__>()), JSPROP_ENUMERATE | JSPROP_PERMANENT)

namespace pluginx {
template <class... A>
constexpr unsigned arity() {
    return sizeof...(A);
}
}  // namespace pluginx
