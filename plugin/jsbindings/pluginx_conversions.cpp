/*
 * Converts values between scripts and the plugin code and raises script errors. Towards native, a
 * converter returns false on failure, sometimes with an exception pending and sometimes without,
 * which is why callers finish with report_unless_pending. Towards script, a failure becomes null.
 * Text crosses as UTF-8 on the native side and as UTF-16 units on the script side.
 */
#include "plugin/jsbindings/pluginx_conversions.h"

#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "plugin/protocols/PluginUtilsIOS.h"
#include "scripting/javascript/bindings/jsb_utf.h"

namespace pluginx {

namespace {

// The engine copies the units, so the local buffer may go when this returns. Null when the string
// cannot be allocated.
JSString* newString(JSContext* cx, const char* text, size_t length) {
    std::u16string units = jsb_utf8_to_script_units(text, static_cast<int>(length));
    return JS_NewUCStringCopyN(cx, units.data(), units.size());
}

// The UTF-8 text of a string value; false when it has none.
bool textOf(JSContext* cx, JSString* string, std::string* out) {
    // The holder owns the converted text, so it is copied out before the holder goes.
    PluginScriptString holder(string, cx);
    if (holder.get() == nullptr) {
        return false;
    }
    *out = holder.get();
    return true;
}

}  // namespace

void report(JSContext* cx, const char* format, ...) {
    // A longer message is cut to 255 bytes. The finished text is then passed through "%s", so a
    // percent sign in it is not read as a format.
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    JS_ReportErrorUTF8(cx, "%s", message);
}

void report_unless_pending(JSContext* cx, const char* message) {
    // The first error wins: what a script's own valueOf or toString threw is more precise than the
    // general message.
    if (!JS_IsExceptionPending(cx)) {
        JS_ReportErrorUTF8(cx, "%s", message);
    }
}

bool jsval_to_int(JSContext* cx, JS::HandleValue v, int32_t* out) {
    double d = 0;
    // May run script code, such as an object's valueOf, and fails with that code's exception.
    if (!JS::ToNumber(cx, v, &d)) {
        return false;
    }
    if (std::isnan(d)) {
        report_unless_pending(cx, "Error processing arguments");
        return false;
    }
    // Limits come before the cast, since casting a double outside the int range is undefined in
    // C++. 3000000000 gives 2147483647, and -3.7 is cut towards zero to -3.
    if (d >= 2147483647.0) {
        *out = INT32_MAX;
    } else if (d <= -2147483648.0) {
        *out = INT32_MIN;
    } else {
        *out = static_cast<int32_t>(d);
    }
    return true;
}

// Goes through the int conversion, so the result keeps the 32-bit range even where long is wider.
bool jsval_to_long(JSContext* cx, JS::HandleValue v, long* out) {
    int32_t n = 0;
    if (!pluginx::jsval_to_int(cx, v, &n)) {
        return false;
    }
    *out = n;
    return true;
}

bool jsval_to_std_string(JSContext* cx, JS::HandleValue v, std::string* out) {
    JS::RootedString string(cx, JS::ToString(cx, v));
    // A local text keeps *out unchanged when the conversion fails.
    std::string text;
    if (!string || !textOf(cx, string, &text)) {
        return false;
    }
    *out = std::move(text);
    return true;
}

// Adds to the map it is given and replaces equal keys. On failure, entries read so far remain in
// it.
bool jsval_to_string_map(JSContext* cx, JS::HandleValue v, StringMap* out) {
    if (!v.isObject()) {
        return false;
    }
    JS::RootedObject object(cx, &v.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, object, &ids)) {
        return false;
    }
    JS::RootedValue value(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        // Integer indexes and symbols are no names of the map.
        if (!ids[i].isString()) {
            continue;
        }
        // Reading a property may run a getter, whose exception ends the conversion.
        if (!JS_GetPropertyById(cx, object, ids[i], &value)) {
            return false;
        }
        std::string key;
        // Converted before the value is checked, so that the log line below can name the key.
        const bool keyIsText = textOf(cx, ids[i].toString(), &key);
        if (!value.isString()) {
            // Left out, as the map holds texts only; the line tells a developer why a map that
            // looked complete arrived without this key (a price given as a number).
            if (keyIsText) {
                tessera::plugin::PluginUtilsIOS::pluginLog("the value of \"%s\" is no string and is left out",
                                                           key.c_str());
            }
            continue;
        }
        std::string text;
        if (!keyIsText || !textOf(cx, value.toString(), &text)) {
            return false;
        }
        (*out)[key] = std::move(text);
    }
    return true;
}

bool jsval_to_event_param_map(JSContext* cx, JS::HandleValue v, std::unique_ptr<StringMap>* out) {
    if (!v.isObject()) {
        return false;
    }
    // Filled separately and handed over only when complete, so a failure leaves the caller's
    // pointer as it was.
    auto map = std::make_unique<StringMap>();
    if (!pluginx::jsval_to_string_map(cx, v, map.get())) {
        return false;
    }
    *out = std::move(map);
    return true;
}

JS::Value int32_to_jsval(JSContext*, int32_t number) { return JS::Int32Value(number); }

JS::Value std_string_to_jsval(JSContext* cx, const std::string& text) {
    JSString* string = newString(cx, text.c_str(), text.size());
    return string ? JS::StringValue(string) : JS::NullValue();
}

// The text must not be null, as std::string cannot be built from a null pointer; the listeners
// pass "" instead.
JS::Value c_string_to_jsval(JSContext* cx, const char* text) {
    return pluginx::std_string_to_jsval(cx, std::string(text));
}

// An empty map gives an empty object. If any entry fails, the result is null rather than a partly
// filled object.
JS::Value string_map_to_jsval(JSContext* cx, const StringMap& map) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) {
        return JS::NullValue();
    }
    // Rooted because defining the property may allocate and collect while the new string is held
    // only here.
    JS::RootedValue value(cx);
    for (const auto& [key, text] : map) {
        std::u16string name = jsb_utf8_to_script_units(key.c_str(), static_cast<int>(key.size()));
        value = pluginx::std_string_to_jsval(cx, text);
        if (value.isNull() ||
            !JS_DefineUCProperty(cx, object, name.data(), name.size(), value, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            return JS::NullValue();
        }
    }
    return JS::ObjectValue(*object);
}

}  // namespace pluginx
