#pragma once
// The conversions by their free names, thin over the traits of jsb_conv.h (which say what each
// does). Script to engine: jsval_to_<kind>, taking a rooted value and returning success; on
// failure the out-parameter is left as it was (except where noted) and the failure convention has
// logged and reported the message. Engine to script: <kind>_to_jsval, returning a value that is
// not rooted: store it in a rooted place (a result slot, a JS::RootedValue) in the same expression.
#include <jsapi.h>

#include <cstdint>
#include <string>

#include "scripting/javascript/bindings/jsb_conv.h"

// A UTF-8 copy of a script string's characters (owned). The copy is null when the string holds
// an unpaired surrogate (it has no UTF-8 form) or when the value given is not a string.
class JSStringWrapper {
public:
    JSStringWrapper() = default;
    explicit JSStringWrapper(JSString* string, JSContext* cx = nullptr);
    // A string value is taken; any other value leaves the copy null.
    explicit JSStringWrapper(JS::HandleValue value, JSContext* cx = nullptr);
    ~JSStringWrapper();
    JSStringWrapper(const JSStringWrapper&) = delete;
    JSStringWrapper& operator=(const JSStringWrapper&) = delete;

    // Replaces the copy; a null context means the host's. Returns the copy (or null). The text
    // ends at the string's first zero character.
    const char* set(JSString* string, JSContext* cx = nullptr);
    const char* get() const { return _buffer; }

private:
    char* _buffer = nullptr;
};

namespace jsb::detail {

template <class T, class V>
JS::Value value_of(JSContext* cx, const V& value) {
    JS::RootedValue out(cx);
    if (!Conv<T>::to(cx, value, &out)) {
        return JS::NullValue();
    }
    return out;
}

}  // namespace jsb::detail

#define JSB_FROM(name, T) \
    inline bool name(JSContext* cx, JS::HandleValue value, T* out) { return jsb::Conv<T>::from(cx, value, out); }
#define JSB_TO(name, T, In) \
    inline JS::Value name(JSContext* cx, In value) { return jsb::detail::value_of<T>(cx, value); }

JSB_FROM(jsval_to_int32, int32_t)
JSB_FROM(jsval_to_uint32, uint32_t)
JSB_FROM(jsval_to_uint16, uint16_t)
JSB_FROM(jsval_to_std_string, std::string)
JSB_FROM(jsval_to_ccpoint, tessera::Point)
JSB_FROM(jsval_to_ccsize, tessera::Size)
JSB_FROM(jsval_to_ccrect, tessera::Rect)
JSB_FROM(jsval_to_cccolor3b, tessera::Color3B)
JSB_FROM(jsval_to_cccolor4b, tessera::Color4B)
JSB_FROM(jsval_to_cccolor4f, tessera::Color4F)
JSB_FROM(jsval_to_ccaffinetransform, tessera::AffineTransform)
JSB_FROM(jsval_to_ccarray, tessera::Array*)
JSB_FROM(jsval_to_ccdictionary, tessera::Dictionary*)

JSB_TO(int32_to_jsval, int32_t, int32_t)
JSB_TO(uint32_to_jsval, uint32_t, uint32_t)
JSB_TO(std_string_to_jsval, std::string, const std::string&)
JSB_TO(ccpoint_to_jsval, tessera::Point, const tessera::Point&)
JSB_TO(ccsize_to_jsval, tessera::Size, const tessera::Size&)
JSB_TO(ccrect_to_jsval, tessera::Rect, const tessera::Rect&)
JSB_TO(cccolor3b_to_jsval, tessera::Color3B, const tessera::Color3B&)
JSB_TO(cccolor4f_to_jsval, tessera::Color4F, const tessera::Color4F&)
JSB_TO(ccaffinetransform_to_jsval, tessera::AffineTransform, const tessera::AffineTransform&)
JSB_TO(ccacceleration_to_jsval, tessera::Acceleration, const tessera::Acceleration&)
JSB_TO(ccarray_to_jsval, tessera::Array*, tessera::Array*)
JSB_TO(ccdictionary_to_jsval, tessera::Dictionary*, tessera::Dictionary*)

#undef JSB_FROM
#undef JSB_TO

// UTF-8 text (`length` bytes, -1: up to the zero byte) as a script string; malformed sequences
// become U+FFFF and characters beyond U+FFFF surrogate pairs. Null text and empty text give null.
JS::Value c_string_to_jsval(JSContext* cx, const char* text, int length = -1);

// A script array of points into a block from malloc (the caller frees it) and its length.
bool jsval_to_ccarray_of_CCPoint(JSContext* cx, JS::HandleValue value, tessera::Point** points,
                                 int* count);
// A run of `count` rooted values (the arguments of a call) into an autoreleased array: numbers as
// Integer, strings, bound objects. On a failed number the array built so far is written.
bool jsvals_variadic_to_ccarray(JSContext* cx, const JS::Value* values, int count,
                                tessera::Array** out);
