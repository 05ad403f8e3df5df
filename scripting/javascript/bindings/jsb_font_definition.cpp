// Font definitions between scripts and the engine (labels and text textures take them whole).
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/jsb_conv.h"
#include "scripting/javascript/bindings/jsb_precondition.h"

namespace {

// Truncation toward zero into the signed 32-bit range; NaN gives 0.
int32_t toInt32(double d) {
    // NaN has to be caught first: both range comparisons are false for it, so it would reach the
    // cast, which is undefined for NaN.
    if (std::isnan(d)) {
        return 0;
    }
    // Out-of-range values saturate instead of wrapping: 3e9 gives 2147483647. Casting such a
    // double directly would be undefined behaviour.
    if (d >= 2147483647.0) {
        return INT32_MAX;
    }
    if (d <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(d);
}

// A property that is there: its value in `out`. Absent: false in `present`.
bool property(JSContext* cx, JS::HandleObject object, const char* name, bool* present,
              JS::MutableHandleValue out) {
    // The return value reports only whether the lookup worked; absence is a success with `present`
    // false. `out` then keeps its earlier value, so callers must test `present` before using it.
    if (!JS_HasProperty(cx, object, name, present)) {
        return false;
    }
    return !*present || JS_GetProperty(cx, object, name, out);
}

// The object of a colour or size property; false (no message) for null, undefined or a value
// that is no object.
bool subObject(JSContext* cx, JS::HandleValue value, JS::MutableHandleObject out) {
    // Tested before the conversion, so no object is made for null or undefined. Other primitives
    // are boxed: 5 becomes a Number object, whose colour fields then read as missing.
    if (value.isNullOrUndefined()) {
        return false;
    }
    return JS_ValueToObject(cx, value, out) && out;
}

// There is no presence test here: a missing field reads as undefined, which converts to NaN. The
// conversion can run script code such as valueOf, and so can fail.
bool number(JSContext* cx, JS::HandleObject object, const char* name, double* out) {
    JS::RootedValue value(cx);
    return JS_GetProperty(cx, object, name, &value) && JS::ToNumber(cx, value, out);
}

// {r, g, b}: bytes as the colour conversion makes them, missing fields 0.
bool color3Fields(JSContext* cx, JS::HandleValue value, tessera::Color3B* out) {
    JS::RootedObject object(cx);
    double r = 0, g = 0, b = 0;
    // The reads stop at the first failure, and `out` is written only after all three succeed, so a
    // failed colour leaves the caller's default in place.
    if (!subObject(cx, value, &object) || !number(cx, object, "r", &r) ||
        !number(cx, object, "g", &g) || !number(cx, object, "b", &b)) {
        return false;
    }
    // Saturates to 32 bits, then keeps the low 8 bits: 300 gives 44, -1 gives 255, and 1e10
    // becomes INT32_MAX and so also 255. NaN gives 0.
    auto byte = [](double d) { return static_cast<uint8_t>(static_cast<uint32_t>(toInt32(d))); };
    *out = tessera::Color3B(byte(r), byte(g), byte(b));
    return true;
}

// {width, height}: floats, missing fields NaN.
bool sizeFields(JSContext* cx, JS::HandleValue value, tessera::Size* out) {
    JS::RootedObject object(cx);
    double width = 0, height = 0;
    if (!subObject(cx, value, &object) || !number(cx, object, "width", &width) ||
        !number(cx, object, "height", &height)) {
        return false;
    }
    *out = tessera::Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// Defines an own property that scripts can enumerate and overwrite but not delete.
bool define(JSContext* cx, JS::HandleObject object, const char* name, JS::HandleValue value) {
    return JS_DefineProperty(cx, object, name, value, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

}  // namespace

// Fills `out` field by field in a fixed order, so a failure midway leaves the earlier fields
// already written. Callers should use the result only when this returns true.
bool jsb::Conv<tessera::FontDefinition>::from(JSContext* cx, JS::HandleValue value,
                                              tessera::FontDefinition* out) {
    JS::RootedObject object(cx);
    // Null and undefined skip the conversion and leave `object` null, so they get the message
    // below; a failed conversion returns at once.
    if (!value.isNullOrUndefined() && !JS_ValueToObject(cx, value, &object)) {
        return false;
    }
    if (!object) {
        jsb_report_failure(cx, __FILE__, __LINE__, "jsval_to_FontDefinition", "Not a valid JS object");
        return false;
    }
    // Both effects start off, so a failure before their flags are read cannot leave a stale true
    // from the caller's struct.
    out->shadowEnabled = false;
    out->strokeEnabled = false;
    out->fontFillColor = tessera::Color3B(255, 255, 255);

    JS::RootedValue v(cx);
    bool present = false;
    double n = 0;

    if (!property(cx, object, "fontName", &present, &v)) {
        return false;
    }
    out->fontName = "Arial";
    // A present name that is not a string, such as 12, is not an error: the default font stays.
    if (present && v.isString()) {
        JSStringWrapper text(v.toString(), cx);
        if (text.get() == nullptr) {
            // No UTF-8 form (an unpaired surrogate): the name cannot be used.
            jsb_report_failure(cx, __FILE__, __LINE__, "jsval_to_FontDefinition", "Error processing arguments");
            return false;
        }
        out->fontName = text.get();
    }

    struct IntField {
        const char* name;
        int32_t absent;
        int32_t* field;
    };
    // Plain integers receive the values first, because the alignments are enums in the definition.
    // Nothing is copied to `out` until all three have converted.
    int32_t size = 32, h = 0, vertical = 0;
    // The default covers only an absent property. A fontSize of "18.7" gives 18, while one
    // explicitly set to undefined converts through NaN to 0, not 32.
    for (IntField f : {IntField{"fontSize", 32, &size}, IntField{"fontAlignmentH", 0, &h},
                       IntField{"fontAlignmentV", 0, &vertical}}) {
        if (!property(cx, object, f.name, &present, &v)) {
            return false;
        }
        if (!present) {
            *f.field = f.absent;
        } else if (!JS::ToNumber(cx, v, &n)) {
            return false;
        } else {
            *f.field = toInt32(n);
        }
    }
    out->fontSize = size;
    out->fontAlignmentH = static_cast<tessera::TextHAlignment>(h);
    out->fontAlignmentV = static_cast<tessera::TextVAlignment>(vertical);

    if (!property(cx, object, "fontFillColor", &present, &v) ||
        (present && !color3Fields(cx, v, &out->fontFillColor))) {
        return false;
    }
    // No default is set here: when the property is absent, the dimensions `out` came in with
    // remain.
    if (!property(cx, object, "fontDimensions", &present, &v) ||
        (present && !sizeFields(cx, v, &out->fontDimensions))) {
        return false;
    }

    if (!property(cx, object, "shadowEnabled", &present, &v)) {
        return false;
    }
    // `present` must be tested first, since `v` may still hold the previous property. Truthiness
    // decides, so the string "false" enables the shadow.
    out->shadowEnabled = present && JS::ToBoolean(v);
    // The shadow details are read only when the shadow is on; otherwise those fields of `out` are
    // left untouched.
    if (out->shadowEnabled) {
        out->shadowOffset = tessera::Size(5, 5);
        out->shadowBlur = 1;
        out->shadowOpacity = 1;
        if (!property(cx, object, "shadowOffset", &present, &v) ||
            (present && !sizeFields(cx, v, &out->shadowOffset))) {
            return false;
        }
        // Absent properties keep the defaults of 1 set above; a present undefined stores NaN
        // instead.
        for (auto [name, field] : {std::pair{"shadowBlur", &out->shadowBlur},
                                   std::pair{"shadowOpacity", &out->shadowOpacity}}) {
            if (!property(cx, object, name, &present, &v) || (present && !JS::ToNumber(cx, v, &n))) {
                return false;
            }
            if (present) {
                *field = static_cast<float>(n);
            }
        }
    }

    if (!property(cx, object, "strokeEnabled", &present, &v)) {
        return false;
    }
    out->strokeEnabled = present && JS::ToBoolean(v);
    // Same scheme as the shadow: defaults first, then whichever properties are present replace
    // them.
    if (out->strokeEnabled) {
        out->strokeColor = tessera::Color3B(0, 0, 255);
        out->strokeSize = 1;
        if (!property(cx, object, "strokeColor", &present, &v) ||
            (present && !color3Fields(cx, v, &out->strokeColor))) {
            return false;
        }
        if (!property(cx, object, "strokeSize", &present, &v) || (present && !JS::ToNumber(cx, v, &n))) {
            return false;
        }
        if (present) {
            out->strokeSize = static_cast<float>(n);
        }
    }
    return true;
}

bool jsb::Conv<tessera::FontDefinition>::to(JSContext* cx, const tessera::FontDefinition& value,
                                            JS::MutableHandleValue out) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) {
        return detail::made(cx, out, JS::NullValue());
    }
    JS::RootedValue v(cx);
    bool ok = true;
    // Relies on evaluation order: the conversion in the argument list fills `v` before the body
    // runs, so `define` sees the new value. The shared `v` must be refilled before each call.
    auto put = [&](const char* name, bool converted) {
        // Every property is attempted; one that fails makes the whole result null.
        ok = converted && define(cx, object, name, v) && ok;
    };
    v = c_string_to_jsval(cx, value.fontName.c_str());
    put("fontName", true);
    put("fontSize", Conv<int32_t>::to(cx, value.fontSize, &v));
    put("fontAlignmentH", Conv<int32_t>::to(cx, static_cast<int32_t>(value.fontAlignmentH), &v));
    put("fontAlignmentV", Conv<int32_t>::to(cx, static_cast<int32_t>(value.fontAlignmentV), &v));
    put("fontFillColor", Conv<tessera::Color3B>::to(cx, value.fontFillColor, &v));
    put("fontDimensions", Conv<tessera::Size>::to(cx, value.fontDimensions, &v));
    v.setBoolean(value.shadowEnabled);
    put("shadowEnabled", true);
    // Shadow and stroke details are written even when their flag is false, though `from` ignores
    // them in that case.
    put("shadowOffset", Conv<tessera::Size>::to(cx, value.shadowOffset, &v));
    put("shadowBlur", Conv<float>::to(cx, value.shadowBlur, &v));
    put("shadowOpacity", Conv<float>::to(cx, value.shadowOpacity, &v));
    v.setBoolean(value.strokeEnabled);
    put("strokeEnabled", true);
    put("strokeColor", Conv<tessera::Color3B>::to(cx, value.strokeColor, &v));
    put("strokeSize", Conv<float>::to(cx, value.strokeSize, &v));
    return detail::made(cx, out, ok ? JS::ObjectValue(*object) : JS::NullValue());
}
