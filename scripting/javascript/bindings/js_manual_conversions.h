#pragma once
// Conversions between script values and engine values. Script to engine: jsval_to_<kind>, taking
// a rooted value and returning success; on failure the out-parameter is left as it was (except
// where noted) and the failure convention has logged and reported the message. Engine to script:
// <kind>_to_jsval, returning a value that is not rooted: store it in a rooted place (a result
// slot, a JS::RootedValue) in the same expression.
#include <jsapi.h>

#include <cstdint>
#include <string>

#include "tessera/base/AffineTransform.h"
#include "tessera/base/Color.h"
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Size.h"

namespace tessera {
struct Acceleration;
class Array;
class Dictionary;
class Object;
}  // namespace tessera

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

// Numbers: the language's number conversion, then truncation toward zero; int32 and uint32
// saturate at the ends of their range, uint16 keeps the low 16 bits of the int32 result. NaN fails.
bool jsval_to_int32(JSContext* cx, JS::HandleValue value, int32_t* out);
bool jsval_to_uint32(JSContext* cx, JS::HandleValue value, uint32_t* out);
bool jsval_to_uint16(JSContext* cx, JS::HandleValue value, uint16_t* out);
// The language's string conversion, as UTF-8. An unpaired surrogate fails.
bool jsval_to_std_string(JSContext* cx, JS::HandleValue value, std::string* out);

// Plain objects {x, y}, {width, height}, {x, y, width, height}, {r, g, b}, {r, g, b, a},
// {a, b, c, d, tx, ty}. Null and undefined fail; missing properties read as NaN (0 for bytes).
bool jsval_to_ccpoint(JSContext* cx, JS::HandleValue value, tessera::Point* out);
bool jsval_to_ccsize(JSContext* cx, JS::HandleValue value, tessera::Size* out);
bool jsval_to_ccrect(JSContext* cx, JS::HandleValue value, tessera::Rect* out);
bool jsval_to_cccolor3b(JSContext* cx, JS::HandleValue value, tessera::Color3B* out);
bool jsval_to_cccolor4b(JSContext* cx, JS::HandleValue value, tessera::Color4B* out);
bool jsval_to_cccolor4f(JSContext* cx, JS::HandleValue value, tessera::Color4F* out);
bool jsval_to_ccaffinetransform(JSContext* cx, JS::HandleValue value, tessera::AffineTransform* out);

// A script array of points into a block from malloc (the caller frees it) and its length.
bool jsval_to_ccarray_of_CCPoint(JSContext* cx, JS::HandleValue value, tessera::Point** points,
                                 int* count);
// A script array into an autoreleased engine array (strings, bound objects, nested arrays and
// dictionaries, numbers as Double, booleans; undefined and null left out).
bool jsval_to_ccarray(JSContext* cx, JS::HandleValue value, tessera::Array** out);
// A script object's own string-keyed properties into an autoreleased dictionary; null for null,
// undefined or an object without such properties.
bool jsval_to_ccdictionary(JSContext* cx, JS::HandleValue value, tessera::Dictionary** out);
// A run of `count` rooted values (the arguments of a call) into an autoreleased array: numbers as
// Integer, strings, bound objects. On a failed number the array built so far is written.
bool jsvals_variadic_to_ccarray(JSContext* cx, const JS::Value* values, int count,
                                tessera::Array** out);

JS::Value int32_to_jsval(JSContext* cx, int32_t value);
// An integer up to 2147483647, a double of the same value above.
JS::Value uint32_to_jsval(JSContext* cx, uint32_t value);
// UTF-8 text (`length` bytes, -1: up to the zero byte) as a script string; malformed sequences
// become U+FFFF and characters beyond U+FFFF surrogate pairs. Null text and empty text give null.
JS::Value c_string_to_jsval(JSContext* cx, const char* text, int length = -1);
JS::Value std_string_to_jsval(JSContext* cx, const std::string& text);

// Plain objects of the shapes above (enumerable, permanent properties), or null.
JS::Value ccpoint_to_jsval(JSContext* cx, const tessera::Point& value);
JS::Value ccsize_to_jsval(JSContext* cx, const tessera::Size& value);
JS::Value ccrect_to_jsval(JSContext* cx, const tessera::Rect& value);
JS::Value cccolor3b_to_jsval(JSContext* cx, const tessera::Color3B& value);
JS::Value cccolor4f_to_jsval(JSContext* cx, const tessera::Color4F& value);
JS::Value ccaffinetransform_to_jsval(JSContext* cx, const tessera::AffineTransform& value);
// An accelerometer sample as {x, y, z, timestamp}, or null.
JS::Value ccacceleration_to_jsval(JSContext* cx, const tessera::Acceleration& value);

// An engine array as a script array (elements up to the first null), a dictionary as a plain
// object (string keys only). Bound engine objects come back as their one script object.
JS::Value ccarray_to_jsval(JSContext* cx, tessera::Array* array);
JS::Value ccdictionary_to_jsval(JSContext* cx, tessera::Dictionary* dictionary);
