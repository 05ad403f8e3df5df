#pragma once
// A check of script strings before the host's string conversion, which stops at U+0000: a text
// checked after the conversion could be shorter than what the script gave.
#include <js/String.h>
#include <jsapi.h>

// Whether `value` is a string holding U+0000.
inline bool jsb_string_holds_nul(JSContext* cx, JS::HandleValue value) {
    if (!value.isString()) return false;
    JSLinearString* linear = JS_EnsureLinearString(cx, value.toString());
    if (linear == nullptr) return false;
    for (size_t i = 0, n = JS::GetLinearStringLength(linear); i < n; ++i) {
        if (JS::GetLinearStringCharAt(linear, i) == 0) return true;
    }
    return false;
}
