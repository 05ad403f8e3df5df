/*
 * Converts values between scripts and the engine: numbers, text, geometry, colours, containers and
 * typed arrays. A `from` reads a script value into an engine one and returns false on failure,
 * while a `to` builds a script value, in most cases handing it to detail::made, which tells a real
 * null from a failed creation. Containers recurse: their elements go through scriptValueToElement
 * or elementToScriptValue, which call the container conversions again for nested ones. Each
 * container level therefore checks the stack limit. Failures travel as a false return, as a
 * pending script exception, or as both, so callers must look at the right one.
 */
#include "scripting/javascript/bindings/js_manual_conversions.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>
#include <js/experimental/TypedData.h>
#include <js/friend/StackLimits.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "scripting/javascript/bindings/jsb_utf.h"
#include "tessera/actions/BezierBy.h"
#include "tessera/base/Array.h"
#include "tessera/input/Acceleration.h"
#include "tessera/base/Bool.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Double.h"
#include "tessera/base/Float.h"
#include "tessera/base/Integer.h"
#include "tessera/base/String.h"
#include "tessera/platform/TextEncoding.h"

namespace {

constexpr const char* kErrorProcessing = "Error processing arguments";
constexpr const char* kErrorToObject = "Error converting value to object";
constexpr const char* kErrorNotArray = "Object must be an array";

// Returns false in every case, so a caller can report and leave in one statement. The line and
// function name are those of the caller.
bool fail(JSContext* cx, int line, const char* function, const char* message) {
    jsb_report_failure(cx, __FILE__, line, function, message);
    return false;
}

// Truncation toward zero into the signed 32-bit range, saturating at its ends. Not for NaN.
int32_t truncateToInt32(double d) {
    // The ends are tested before the cast, because casting a double outside the target range is
    // undefined in C++. For example 3000000000 gives 2147483647, and -2.9 gives -2.
    if (d >= 2147483647.0) {
        return INT32_MAX;
    }
    if (d <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(d);
}

// Byte fields: the int32 truncation, then the low 8 bits; NaN gives 0.
uint8_t toByte(double d) {
    if (std::isnan(d)) {
        return 0;
    }
    // Values outside 0 to 255 wrap instead of clamping: 300 gives 44 and -1 gives 255. A number
    // beyond the int32 range saturates first, so 1e10 becomes 2147483647 and then 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(truncateToInt32(d)));
}

// Reads the properties `names` of an object value, in order, then converts each to a number, in
// order (missing properties read as undefined, so NaN).
template <size_t N>
bool readNumbers(JSContext* cx, JS::HandleValue value, const char* const (&names)[N],
                 double (&numbers)[N], const char* function) {
    // Only null and undefined are refused here. Other primitives are boxed by JS_ValueToObject, so
    // the number 5 passes and its missing properties come out as NaN.
    if (value.isNullOrUndefined()) {
        return fail(cx, __LINE__, function, kErrorProcessing);
    }
    JS::RootedObject object(cx);
    if (!JS_ValueToObject(cx, value, &object) || !object) {
        return fail(cx, __LINE__, function, kErrorProcessing);
    }
    // The values are rooted because reading a property can run a getter, and converting one can
    // run valueOf; either may start a garbage collection.
    JS::RootedValueArray<N> values(cx);
    for (size_t i = 0; i < N; ++i) {
        if (!JS_GetProperty(cx, object, names[i], values[i])) {
            return fail(cx, __LINE__, function, kErrorProcessing);
        }
    }
    // A second pass, so that no conversion runs script code before all the properties have been
    // read. A symbol or a BigInt cannot become a number and fails the whole read.
    for (size_t i = 0; i < N; ++i) {
        if (!JS::ToNumber(cx, values[i], &numbers[i])) {
            return fail(cx, __LINE__, function, kErrorProcessing);
        }
    }
    return true;
}

// Makes a plain object and defines the given number properties on it, in order.
template <size_t N>
JS::Value makeNumberObject(JSContext* cx, const char* const (&names)[N], const JS::Value (&values)[N]) {
    // A null result means that creation failed with a script exception pending; the callers pass
    // it to detail::made, which turns it into a false return.
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) {
        return JS::NullValue();
    }
    JS::RootedValue value(cx);
    for (size_t i = 0; i < N; ++i) {
        // The incoming array is plain C++ memory that the garbage collector does not see. That is
        // fine for numbers; a string or an object in it would have to be rooted by the caller.
        value = values[i];
        // Permanent but not read-only: a script may assign to a field of the result but cannot
        // delete it.
        if (!JS_DefineProperty(cx, object, names[i], value, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            return JS::NullValue();
        }
    }
    return JS::ObjectValue(*object);
}

// Script values keep their type tag in the bit patterns of NaN, so a NaN from engine code with
// unusual bits could be taken for another type. Canonicalizing prevents that. Widening keeps the
// float's exact value, so 0.1f reads as 0.10000000149011612 in a script.
JS::Value floatValue(float f) {
    return JS::CanonicalizedDoubleValue(static_cast<double>(f));
}

// The UTF-8 text of a script string; false when it has none (an unpaired surrogate).
bool utf8Of(JSContext* cx, JSString* string, std::string* out) {
    // The wrapper owns the bytes and frees them on return, hence the copy into *out. It also
    // clears an exception raised while copying the characters, so false comes without a pending
    // one and the caller decides whether to report it or skip the value.
    JSStringWrapper wrapper(string, cx);
    if (wrapper.get() == nullptr) {
        return false;
    }
    *out = wrapper.get();
    return true;
}

bool isArrayObject(JSContext* cx, JS::HandleObject object) {
    bool isArray = false;
    // The test itself can throw, for example on a revoked proxy. Such an object then counts as no
    // array, and the exception must not leak into the caller's later checks.
    if (!JS::IsArrayObject(cx, object, &isArray)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return isArray;
}

// The element rule of the script-to-engine container conversions: the engine object a script value
// becomes, or null when it is left out.
tessera::Object* scriptValueToElement(JSContext* cx, JS::HandleValue value) {
    if (value.isString()) {
        std::string text;
        if (!utf8Of(cx, value.toString(), &text)) {
            return nullptr;
        }
        return tessera::String::create(text);
    }
    if (value.isObject()) {
        JS::RootedObject object(cx, &value.toObject());
        // Bound objects are looked up first, so that they go in as their engine object instead of
        // being taken apart property by property. One whose native_object is null falls through
        // and is treated as an ordinary script object.
        if (js_proxy* proxy = js_proxy_for_jsobject(object)) {
            if (proxy->native_object) {
                return proxy->engine_object;
            }
        }
        if (isArrayObject(cx, object)) {
            // A failed nested conversion becomes null, the same result as a value that is left
            // out. The container conversions tell the two apart by asking for a pending exception
            // right after this call.
            tessera::Array* nested = nullptr;
            return jsval_to_ccarray(cx, value, &nested) ? nested : nullptr;
        }
        // An object without a usable key, such as {}, converts successfully to a null dictionary,
        // so as an element it is left out.
        tessera::Dictionary* nested = nullptr;
        return jsval_to_ccdictionary(cx, value, &nested) ? nested : nullptr;
    }
    if (value.isNumber()) {
        // Whole numbers become Double as well; jsvals_variadic_to_ccarray differs and makes
        // Integer objects.
        return tessera::Double::create(value.toNumber());
    }
    if (value.isBoolean()) {
        return tessera::Bool::create(value.toBoolean());
    }
    // Null, undefined, symbols and BigInts end here and are left out of the container.
    return nullptr;
}

// The element rule of the engine-to-script container conversions.
JS::Value elementToScriptValue(JSContext* cx, tessera::Object* object) {
    if (js_proxy* proxy = js_get_or_create_proxy<tessera::Object>(cx, object)) {
        return JS::ObjectValue(*proxy->script_object);
    }
    // No proxy can mean two things: creating one failed, with an exception pending, or the object
    // is to be tried as one of the value classes below. Only the second may go on.
    if (JS_IsExceptionPending(cx)) {
        return JS::UndefinedValue();
    }
    if (auto* string = dynamic_cast<tessera::String*>(object)) {
        // An empty engine string comes out as null, by the rule of c_string_to_jsval.
        return c_string_to_jsval(cx, string->getCString());
    }
    if (auto* dictionary = dynamic_cast<tessera::Dictionary*>(object)) {
        return ccdictionary_to_jsval(cx, dictionary);
    }
    if (auto* array = dynamic_cast<tessera::Array*>(object)) {
        return ccarray_to_jsval(cx, array);
    }
    if (auto* number = dynamic_cast<tessera::Double*>(object)) {
        return JS::CanonicalizedDoubleValue(number->getValue());
    }
    if (auto* number = dynamic_cast<tessera::Float*>(object)) {
        return floatValue(number->getValue());
    }
    if (auto* number = dynamic_cast<tessera::Integer*>(object)) {
        return JS::Int32Value(number->getValue());
    }
    if (auto* flag = dynamic_cast<tessera::Bool*>(object)) {
        return JS::BooleanValue(flag->getValue());
    }
    // An object of none of these classes becomes undefined, so in an array it still takes up its
    // index and the later elements keep theirs.
    return JS::UndefinedValue();
}

// Makes an array value an object and checks that it is an array; reports the two messages.
bool arrayObjectOf(JSContext* cx, JS::HandleValue value, JS::MutableHandleObject object,
                   const char* function) {
    if (!JS_ValueToObject(cx, value, object)) {
        return fail(cx, __LINE__, function, kErrorToObject);
    }
    // JS_ValueToObject succeeds for null and undefined but gives a null object. These values
    // therefore get the "must be an array" message, not the conversion one.
    if (!object || !isArrayObject(cx, object)) {
        return fail(cx, __LINE__, function, kErrorNotArray);
    }
    return true;
}

}  // namespace

bool jsb::detail::array_element(JSContext* cx, JS::HandleObject array, uint32_t index,
                                JS::MutableHandleValue out) {
    // There are three outcomes: true for an element that is held, even one holding undefined;
    // false without an exception for a hole; false with an exception when the read failed. In [1,
    // , undefined] index 1 gives false and index 2 gives true. The second lookup is paid for only
    // when the value read is undefined.
    if (!JS_GetElement(cx, array, index, out)) {
        return false;
    }
    if (!out.isUndefined()) {
        return true;
    }
    bool found = false;
    return JS_HasElement(cx, array, index, &found) && found;
}

namespace {

// Reading every index below an array's length costs time for each hole: every index is read up to
// this length, and beyond it while the array holds at least one element in kHeldRatio of them.
constexpr uint32_t kReadEveryIndexUpTo = 1u << 16;
constexpr uint32_t kHeldRatio = 8;

bool arrayIndexOf(JS::PropertyKey id, uint32_t* index) {
    if (id.isInt()) {
        *index = static_cast<uint32_t>(id.toInt());
        return true;
    }
    // Indices above the integer ids' range are kept as strings.
    return id.isString() && js::StringIsArrayIndex(id.toLinearString(), index);
}

}  // namespace

bool jsb::detail::held_indices(JSContext* cx, JS::HandleObject array, uint32_t length, bool* sparse,
                               std::vector<uint32_t>* indices) {
    *sparse = false;
    // With *sparse false, *indices stays untouched and the caller is to walk every index from 0 to
    // length - 1.
    if (length <= kReadEveryIndexUpTo) {
        return true;
    }
    JS::RootedIdVector ids(cx);
    // Only own keys are asked for, so an index inherited from a prototype is not listed. Hidden
    // keys are included so that elements defined as non-enumerable are not lost.
    if (!js::GetPropertyKeys(cx, array, JSITER_OWNONLY | JSITER_HIDDEN, &ids)) {
        return false;
    }
    std::vector<uint32_t> held;
    for (size_t i = 0; i < ids.length(); ++i) {
        uint32_t index = 0;
        // The hidden keys also contain "length", and an array can carry named properties too;
        // neither is an index, so both drop out here.
        if (arrayIndexOf(ids[i], &index) && index < length) {
            held.push_back(index);
        }
    }
    // With a length of 80000 the limit is 10000: an array holding that many elements or more is
    // walked index by index, while one holding 9999 is reported as sparse.
    if (held.size() >= length / kHeldRatio) {
        return true;
    }
    // The caller adds elements in the order of this list, so it must be ascending to keep the
    // order of the script array.
    std::sort(held.begin(), held.end());
    *indices = std::move(held);
    *sparse = true;
    return true;
}

// Null alone is a legal result, for instance for empty text. It counts as a failure only together
// with a pending exception, so a caller must not arrive here with an older exception still
// pending.
bool jsb::detail::made(JSContext* cx, JS::MutableHandleValue out, const JS::Value& value) {
    out.set(value);
    return !value.isNull() || !JS_IsExceptionPending(cx);
}

// ---------------------------------------------------------------------------------------------
// JSStringWrapper

JSStringWrapper::JSStringWrapper(JSString* string, JSContext* cx) {
    set(string, cx);
}

// A value that is not a string is not converted: the number 5 does not become "5", and the wrapper
// stays without text.
JSStringWrapper::JSStringWrapper(JS::HandleValue value, JSContext* cx) {
    if (value.isString()) {
        set(value.toString(), cx);
    }
}

JSStringWrapper::~JSStringWrapper() {
    delete[] _buffer;
}

// The returned pointer belongs to the wrapper and ends with the next set() or with the wrapper
// itself. The old buffer is dropped and the field cleared first, so that an early return leaves
// nothing for the destructor to free twice.
const char* JSStringWrapper::set(JSString* string, JSContext* cx) {
    delete[] _buffer;
    _buffer = nullptr;
    // Without a context the one of the running VM is used; the test below also covers the case
    // where there is none.
    if (cx == nullptr) {
        cx = ScriptingCore::getInstance()->getContext();
    }
    if (string == nullptr || cx == nullptr) {
        return nullptr;
    }
    // The characters are copied because the string's own storage may be Latin-1 and may move in a
    // collection. The copy ends with a zero, which the length of -1 passed below relies on.
    JS::UniqueTwoByteChars units = JS_CopyStringCharsZ(cx, string);
    if (!units) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    // The new buffer is taken over here and later released with delete[], so the converter has to
    // return memory of that kind.
    _buffer = tessera::utf16_to_utf8(reinterpret_cast<const unsigned short*>(units.get()), -1,
                                     nullptr, nullptr);
    return _buffer;
}

// ---------------------------------------------------------------------------------------------
// Numbers and strings

bool jsb::Conv<int32_t>::from(JSContext* cx, JS::HandleValue value, int32_t* out) {
    double d;
    // NaN must be refused here, because truncateToInt32 cannot take it. So undefined and "abc"
    // fail, while null gives 0, true gives 1 and "12.9" gives 12.
    if (!JS::ToNumber(cx, value, &d) || std::isnan(d)) {
        return fail(cx, __LINE__, "jsval_to_int32", kErrorProcessing);
    }
    *out = truncateToInt32(d);
    return true;
}

bool jsb::Conv<uint32_t>::from(JSContext* cx, JS::HandleValue value, uint32_t* out) {
    double d;
    if (!JS::ToNumber(cx, value, &d) || std::isnan(d)) {
        return fail(cx, __LINE__, "jsval_to_uint32", kErrorProcessing);
    }
    // Clamps instead of wrapping: -5 gives 0 and 4294967296 gives 4294967295. Testing the ends
    // first also keeps the cast within its defined range.
    if (d <= 0) {
        *out = 0;
    } else if (d >= 4294967295.0) {
        *out = UINT32_MAX;
    } else {
        *out = static_cast<uint32_t>(d);
    }
    return true;
}

bool jsb::Conv<uint16_t>::from(JSContext* cx, JS::HandleValue value, uint16_t* out) {
    // Unlike the 32-bit conversions this one wraps: after the int32 truncation the low 16 bits are
    // kept, so 65537 gives 1 and -1 gives 65535.
    double d;
    if (!JS::ToNumber(cx, value, &d) || std::isnan(d)) {
        return fail(cx, __LINE__, "jsval_to_uint16", kErrorProcessing);
    }
    *out = static_cast<uint16_t>(static_cast<uint32_t>(truncateToInt32(d)));
    return true;
}

bool jsb::Conv<std::string>::from(JSContext* cx, JS::HandleValue value, std::string* out) {
    // Any value with a string form is accepted: 5 gives "5" and null gives "null". An object's
    // toString may run script code, and a symbol throws. *out is written only after the whole
    // conversion has succeeded.
    JS::RootedString string(cx, JS::ToString(cx, value));
    std::string text;
    if (!string || !utf8Of(cx, string, &text)) {
        return fail(cx, __LINE__, "jsval_to_std_string", kErrorProcessing);
    }
    *out = std::move(text);
    return true;
}

bool jsb::Conv<int32_t>::to(JSContext* cx, int32_t value, JS::MutableHandleValue out) {
    return detail::made(cx, out, JS::Int32Value(value));
}

bool jsb::Conv<uint32_t>::to(JSContext* cx, uint32_t value, JS::MutableHandleValue out) {
    // Values up to 2147483647 fit the script engine's integer form. Larger ones go out as doubles,
    // which hold each 32-bit integer exactly, so 4294967295 arrives unchanged.
    if (value <= static_cast<uint32_t>(INT32_MAX)) {
        return detail::made(cx, out, JS::Int32Value(static_cast<int32_t>(value)));
    }
    return detail::made(cx, out, JS::DoubleValue(static_cast<double>(value)));
}

JS::Value c_string_to_jsval(JSContext* cx, const char* text, int length) {
    if (text == nullptr) {
        return JS::NullValue();
    }
    std::u16string units = jsb_utf8_to_script_units(text, length);
    // Empty text gives null just like a null pointer, so a script cannot tell the two apart.
    if (units.empty()) {
        return JS::NullValue();
    }
    JSString* string = JS_NewUCStringCopyN(cx, units.data(), units.size());
    // When the string cannot be allocated the result is null too, but with an exception pending;
    // detail::made uses that to report a failure.
    return string ? JS::StringValue(string) : JS::NullValue();
}

bool jsb::Conv<uint16_t>::to(JSContext*, uint16_t value, JS::MutableHandleValue out) {
    out.setInt32(value);
    return true;
}

bool jsb::Conv<const char*>::to(JSContext* cx, const char* value, JS::MutableHandleValue out) {
    return detail::made(cx, out, c_string_to_jsval(cx, value, -1));
}

bool jsb::Conv<std::string>::to(JSContext* cx, const std::string& text, JS::MutableHandleValue out) {
    return detail::made(cx, out, c_string_to_jsval(cx, text.c_str(), -1));
}

// ---------------------------------------------------------------------------------------------
// Geometry and colours

bool jsb::Conv<tessera::Point>::from(JSContext* cx, JS::HandleValue value, tessera::Point* out) {
    // The order of the names fixes the order of the numbers: names[i] fills n[i]. Both have to
    // change together, here and in the conversions below. A missing property gives NaN in the
    // result, not an error.
    static const char* const names[] = {"x", "y"};
    double n[2];
    if (!readNumbers(cx, value, names, n, "jsval_to_ccpoint")) {
        return false;
    }
    *out = tessera::Point(static_cast<float>(n[0]), static_cast<float>(n[1]));
    return true;
}

bool jsb::Conv<tessera::Size>::from(JSContext* cx, JS::HandleValue value, tessera::Size* out) {
    static const char* const names[] = {"width", "height"};
    double n[2];
    if (!readNumbers(cx, value, names, n, "jsval_to_ccsize")) {
        return false;
    }
    *out = tessera::Size(static_cast<float>(n[0]), static_cast<float>(n[1]));
    return true;
}

bool jsb::Conv<tessera::Rect>::from(JSContext* cx, JS::HandleValue value, tessera::Rect* out) {
    // A script rectangle is flat, with no origin or size objects inside. The opposite conversion
    // writes the same four names, so its result can be read back here.
    static const char* const names[] = {"x", "y", "width", "height"};
    double n[4];
    if (!readNumbers(cx, value, names, n, "jsval_to_ccrect")) {
        return false;
    }
    *out = tessera::Rect(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                         static_cast<float>(n[3]));
    return true;
}

bool jsb::Conv<tessera::Color3B>::from(JSContext* cx, JS::HandleValue value, tessera::Color3B* out) {
    static const char* const names[] = {"r", "g", "b"};
    double n[3];
    if (!readNumbers(cx, value, names, n, "jsval_to_cccolor3b")) {
        return false;
    }
    *out = tessera::Color3B(toByte(n[0]), toByte(n[1]), toByte(n[2]));
    return true;
}

bool jsb::Conv<tessera::Color4B>::from(JSContext* cx, JS::HandleValue value, tessera::Color4B* out) {
    static const char* const names[] = {"r", "g", "b", "a"};
    // All four are expected: without "a" the alpha reads as NaN and toByte makes it 0, so {r: 255,
    // g: 0, b: 0} becomes a colour with zero alpha.
    double n[4];
    if (!readNumbers(cx, value, names, n, "jsval_to_cccolor4b")) {
        return false;
    }
    *out = tessera::Color4B(toByte(n[0]), toByte(n[1]), toByte(n[2]), toByte(n[3]));
    return true;
}

bool jsb::Conv<tessera::Color4F>::from(JSContext* cx, JS::HandleValue value, tessera::Color4F* out) {
    static const char* const names[] = {"r", "g", "b", "a"};
    // The components are taken as they are, neither scaled nor clamped, in contrast to the byte
    // colours above.
    double n[4];
    if (!readNumbers(cx, value, names, n, "jsval_to_cccolor4f")) {
        return false;
    }
    *out = tessera::Color4F(static_cast<float>(n[0]), static_cast<float>(n[1]),
                            static_cast<float>(n[2]), static_cast<float>(n[3]));
    return true;
}

bool jsb::Conv<tessera::AffineTransform>::from(JSContext* cx, JS::HandleValue value, tessera::AffineTransform* out) {
    // The names stand in the order of the arguments of AffineTransformMake; swapping two of them
    // would exchange matrix entries without any error.
    static const char* const names[] = {"a", "b", "c", "d", "tx", "ty"};
    double n[6];
    if (!readNumbers(cx, value, names, n, "jsval_to_ccaffinetransform")) {
        return false;
    }
    *out = tessera::AffineTransformMake(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                        static_cast<float>(n[2]), static_cast<float>(n[3]),
                                        static_cast<float>(n[4]), static_cast<float>(n[5]));
    return true;
}

bool jsb::Conv<tessera::Point>::to(JSContext* cx, const tessera::Point& value, JS::MutableHandleValue out) {
    static const char* const names[] = {"x", "y"};
    const JS::Value values[] = {floatValue(value.x), floatValue(value.y)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

bool jsb::Conv<tessera::Size>::to(JSContext* cx, const tessera::Size& value, JS::MutableHandleValue out) {
    static const char* const names[] = {"width", "height"};
    const JS::Value values[] = {floatValue(value.width), floatValue(value.height)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

bool jsb::Conv<tessera::Rect>::to(JSContext* cx, const tessera::Rect& value, JS::MutableHandleValue out) {
    static const char* const names[] = {"x", "y", "width", "height"};
    const JS::Value values[] = {floatValue(value.origin.x), floatValue(value.origin.y),
                                floatValue(value.size.width), floatValue(value.size.height)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

bool jsb::Conv<tessera::Color3B>::to(JSContext* cx, const tessera::Color3B& value, JS::MutableHandleValue out) {
    static const char* const names[] = {"r", "g", "b"};
    // Bytes always fit the integer form, so no NaN can occur and nothing needs canonicalizing.
    const JS::Value values[] = {JS::Int32Value(value.r), JS::Int32Value(value.g),
                                JS::Int32Value(value.b)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

bool jsb::Conv<tessera::Color4B>::to(JSContext* cx, const tessera::Color4B& value,
                                      JS::MutableHandleValue out) {
    static const char* const names[] = {"r", "g", "b", "a"};
    const JS::Value values[] = {JS::Int32Value(value.r), JS::Int32Value(value.g),
                                JS::Int32Value(value.b), JS::Int32Value(value.a)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

bool jsb::Conv<tessera::Color4F>::to(JSContext* cx, const tessera::Color4F& value, JS::MutableHandleValue out) {
    static const char* const names[] = {"r", "g", "b", "a"};
    const JS::Value values[] = {floatValue(value.r), floatValue(value.g), floatValue(value.b),
                                floatValue(value.a)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

bool jsb::Conv<tessera::AffineTransform>::to(JSContext* cx, const tessera::AffineTransform& value, JS::MutableHandleValue out) {
    static const char* const names[] = {"a", "b", "c", "d", "tx", "ty"};
    const JS::Value values[] = {floatValue(value.a), floatValue(value.b), floatValue(value.c),
                                floatValue(value.d), floatValue(value.tx), floatValue(value.ty)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

bool jsb::Conv<tessera::Acceleration>::to(JSContext* cx, const tessera::Acceleration& value, JS::MutableHandleValue out) {
    static const char* const names[] = {"x", "y", "z", "timestamp"};
    const JS::Value values[] = {JS::CanonicalizedDoubleValue(value.x),
                                JS::CanonicalizedDoubleValue(value.y),
                                JS::CanonicalizedDoubleValue(value.z),
                                JS::CanonicalizedDoubleValue(value.timestamp)};
    return detail::made(cx, out, makeNumberObject(cx, names, values));
}

// ---------------------------------------------------------------------------------------------
// Arrays and dictionaries

bool jsb::Conv<std::vector<tessera::Point>>::from(JSContext* cx, JS::HandleValue value,
                                                  std::vector<tessera::Point>* out) {
    constexpr const char* kName = "jsval_to_ccarray_of_CCPoint";
    JS::RootedObject object(cx);
    if (!arrayObjectOf(cx, value, &object, kName)) {
        return false;
    }
    uint32_t length = 0;
    // An array length can reach 4294967295, but jsval_to_ccarray_of_CCPoint hands the count out as
    // an int, so longer arrays are refused here.
    if (!JS::GetArrayLength(cx, object, &length) || length > static_cast<uint32_t>(INT32_MAX)) {
        return fail(cx, __LINE__, kName, kErrorProcessing);
    }
    // A hole reads as undefined, which is no point: the first ends the conversion, so a length the
    // array does not hold costs nothing.
    std::vector<tessera::Point> points;
    points.reserve(detail::first_reserve(length));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        tessera::Point point;
        // One bad element fails the whole array. The points are collected in a local vector, so
        // *out keeps its old contents in that case.
        if (!JS_GetElement(cx, object, i, &element) || !Conv<tessera::Point>::from(cx, element, &point)) {
            return fail(cx, __LINE__, kName, kErrorProcessing);
        }
        points.push_back(point);
    }
    *out = std::move(points);
    return true;
}

bool jsb::Conv<std::vector<tessera::Point>>::to(JSContext* cx, const std::vector<tessera::Point>& points,
                                                JS::MutableHandleValue out) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, points.size()));
    if (!array) {
        return detail::made(cx, out, JS::NullValue());
    }
    JS::RootedValue element(cx);
    for (size_t i = 0; i < points.size(); ++i) {
        // A failure part of the way leaves `out` unset; the half-filled script array is simply
        // dropped.
        if (!Conv<tessera::Point>::to(cx, points[i], &element) ||
            !JS_SetElement(cx, array, static_cast<uint32_t>(i), element)) {
            return false;
        }
    }
    out.setObject(*array);
    return true;
}

bool jsb::Conv<tessera::BezierConfig>::from(JSContext* cx, JS::HandleValue value,
                                           tessera::BezierConfig* out) {
    std::vector<tessera::Point> points;
    if (!Conv<std::vector<tessera::Point>>::from(cx, value, &points)) {
        return false;
    }
    // Fewer than three points fail, and points after the third are ignored. The order is the first
    // control point, the second one, then the end position.
    if (points.size() < 3) {
        return fail(cx, __LINE__, "jsval_to_BezierConfig", kErrorProcessing);
    }
    out->controlPoint1 = points[0];
    out->controlPoint2 = points[1];
    out->endPosition = points[2];
    return true;
}

bool jsval_to_ccarray_of_CCPoint(JSContext* cx, JS::HandleValue value, tessera::Point** points,
                                 int* count) {
    std::vector<tessera::Point> read;
    if (!jsb::Conv<std::vector<tessera::Point>>::from(cx, value, &read)) {
        return false;
    }
    // The block comes from malloc and passes to the caller, who has to release it with free. At
    // least one byte is requested, because malloc(0) may return null and an empty array would then
    // look like exhausted memory.
    auto* block = static_cast<tessera::Point*>(
        std::malloc(std::max<size_t>(1, read.size() * sizeof(tessera::Point))));
    if (block == nullptr) {
        return fail(cx, __LINE__, __FUNCTION__, kErrorProcessing);
    }
    std::copy(read.begin(), read.end(), block);
    *points = block;
    *count = static_cast<int>(read.size());
    return true;
}

bool jsb::Conv<tessera::Array*>::from(JSContext* cx, JS::HandleValue value, tessera::Array** out) {
    // A script array may hold itself: the stack limit ends the descent with a script error.
    js::AutoCheckRecursionLimit recursion(cx);
    // The check raises the script error itself, so nothing more is reported here.
    if (!recursion.check(cx)) {
        return false;
    }
    JS::RootedObject object(cx);
    if (!arrayObjectOf(cx, value, &object, "jsval_to_ccarray")) {
        return false;
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, object, &length)) {
        return fail(cx, __LINE__, "jsval_to_ccarray", kErrorProcessing);
    }
    // Holes, undefined and null are left out, so a sparse array visits only the indices it holds.
    bool sparse = false;
    std::vector<uint32_t> held;
    if (!detail::held_indices(cx, object, length, &sparse, &held)) {
        return fail(cx, __LINE__, "jsval_to_ccarray", kErrorProcessing);
    }
    // In the sparse case k runs over the list of held indices, not over the array: a length of
    // 1000000 with three elements takes three rounds.
    const uint32_t count = sparse ? static_cast<uint32_t>(held.size()) : length;
    // The capacity grows as elements come; a sparse array's length asks for no memory up front.
    tessera::Array* array = tessera::Array::createWithCapacity(std::clamp<uint32_t>(count, 1, 1024));
    JS::RootedValue element(cx);
    for (uint32_t k = 0; k < count; ++k) {
        if (!JS_GetElement(cx, object, sparse ? held[k] : k, &element)) {
            if (!JS_IsExceptionPending(cx)) {
                return false;  // the script is being stopped: nothing more of it runs
            }
            JS_ClearPendingException(cx);  // an element that cannot be read is left out
            continue;
        }
        tessera::Object* engineObject = scriptValueToElement(cx, element);
        if (JS_IsExceptionPending(cx)) {
            return false;  // a nested conversion failed (a getter threw, a cycle hit the limit)
        }
        // Values left out close the gap: [1, null, 2] becomes an engine array of two objects, so
        // engine indices can differ from the script's.
        if (engineObject) {
            array->addObject(engineObject);
        }
    }
    *out = array;
    return true;
}

bool jsb::Conv<tessera::Dictionary*>::from(JSContext* cx, JS::HandleValue value, tessera::Dictionary** out) {
    // Null and undefined convert successfully to a null dictionary, so a caller must expect a null
    // result together with true.
    if (value.isNullOrUndefined()) {
        *out = nullptr;
        return true;
    }
    if (!value.isObject()) {
        script_log("%s", "jsval_to_ccdictionary: the jsval is not an object.");
        return false;
    }
    js::AutoCheckRecursionLimit recursion(cx);
    if (!recursion.check(cx)) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, object, &ids)) {
        return false;
    }
    tessera::Dictionary* dictionary = nullptr;
    JS::RootedValue key(cx);
    JS::RootedValue element(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        // The script engine keeps keys that look like small whole numbers as integers, and those
        // are passed over: {7: "a", b: "c"} gives a dictionary holding only b.
        if (!ids[i].isString()) {
            continue;
        }
        std::string keyText;
        if (!JS_IdToValue(cx, ids[i], &key) || !key.isString() ||
            !utf8Of(cx, key.toString(), &keyText)) {
            continue;
        }
        // The dictionary is made at the first usable key. So {} gives a null dictionary, while {a:
        // null} gives an empty one, since its key counts although its value is left out.
        if (dictionary == nullptr) {
            dictionary = tessera::Dictionary::create();
        }
        // A getter that throws loses only its own property; the exception is cleared so that the
        // check after the element conversion does not take it for a nested failure.
        if (!JS_GetPropertyById(cx, object, ids[i], &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        tessera::Object* engineObject = scriptValueToElement(cx, element);
        if (JS_IsExceptionPending(cx)) {
            return false;
        }
        if (engineObject) {
            dictionary->setObject(engineObject, keyText);
        }
    }
    *out = dictionary;
    return true;
}

// The looser conversion for trailing call arguments: values it has no rule for, such as booleans,
// null, plain objects and script arrays, are skipped without an error.
bool jsvals_variadic_to_ccarray(JSContext* cx, const JS::Value* values, int count,
                                tessera::Array** out) {
    tessera::Array* array = tessera::Array::create();
    for (int i = 0; i < count; ++i) {
        // This wraps the address without rooting anything, so `values` must point into memory the
        // garbage collector already traces, such as the arguments of a running call.
        JS::HandleValue value = JS::HandleValue::fromMarkedLocation(&values[i]);
        if (value.isNumber()) {
            double d = value.toNumber();
            // The only failing input. The array built so far is handed out even then, unlike in
            // the conversions above, which set *out only on success.
            if (std::isnan(d)) {
                *out = array;
                return fail(cx, __LINE__, __FUNCTION__, kErrorProcessing);
            }
            // Numbers become whole here: 2.7 is stored as 2, and values beyond the int32 range
            // saturate.
            array->addObject(tessera::Integer::create(truncateToInt32(d)));
        } else if (value.isString()) {
            std::string text;
            if (utf8Of(cx, value.toString(), &text)) {
                array->addObject(tessera::String::create(text));
            }
        } else if (value.isObject()) {
            js_proxy* proxy = js_proxy_for_jsobject(&value.toObject());
            if (proxy && proxy->native_object && proxy->engine_object) {
                array->addObject(proxy->engine_object);
            }
        }
    }
    *out = array;
    return true;
}

bool jsb::Conv<tessera::Array*>::to(JSContext* cx, tessera::Array* array, JS::MutableHandleValue out) {
    // Engine containers can be nested deeply or hold themselves, so this direction needs the stack
    // check as much as the other.
    js::AutoCheckRecursionLimit recursion(cx);
    if (!recursion.check(cx)) {
        return detail::made(cx, out, JS::NullValue());
    }
    JS::RootedObject result(cx, JS::NewArrayObject(cx, 0));
    if (!result) {
        return detail::made(cx, out, JS::NullValue());
    }
    // A null engine array gives an empty script array rather than null, so a script can read its
    // length without a test.
    if (array == nullptr) {
        return detail::made(cx, out, JS::ObjectValue(*result));
    }
    JS::RootedValue element(cx);
    for (unsigned int i = 0; i < array->count(); ++i) {
        tessera::Object* object = array->getObjectAtIndex(i);
        if (object == nullptr) {
            break;
        }
        element = elementToScriptValue(cx, object);
        if (!JS_SetElement(cx, result, i, element)) {
            break;
        }
    }
    return detail::made(cx, out, JS::ObjectValue(*result));
}

bool jsb::Conv<tessera::Dictionary*>::to(JSContext* cx, tessera::Dictionary* dictionary, JS::MutableHandleValue out) {
    js::AutoCheckRecursionLimit recursion(cx);
    if (!recursion.check(cx)) {
        return detail::made(cx, out, JS::NullValue());
    }
    JS::RootedObject result(cx, JS_NewPlainObject(cx));
    if (!result) {
        return detail::made(cx, out, JS::NullValue());
    }
    // As with arrays, a null dictionary becomes an empty object.
    if (dictionary == nullptr) {
        return detail::made(cx, out, JS::ObjectValue(*result));
    }
    JS::RootedValue element(cx);
    for (tessera::DictElement* e = dictionary->firstElement(); e != nullptr; e = e->getNext()) {
        element = elementToScriptValue(cx, e->getObject());
        const char* key = e->getStrKey();
        // An entry without a string key, or with an empty one, gets no property in the result.
        if (key == nullptr || key[0] == '\0') {
            continue;
        }
        // Keys are UTF-8: define them by their characters, not byte by byte.
        std::u16string name = jsb_utf8_to_script_units(key, -1);
        // The length is passed explicitly, so the name needs no terminator. If a property cannot
        // be set, its exception is cleared and the remaining entries are still copied.
        if (!JS_SetUCProperty(cx, result, name.data(), name.size(), element)) {
            JS_ClearPendingException(cx);
        }
    }
    return detail::made(cx, out, JS::ObjectValue(*result));
}

// ---------------------------------------------------------------------------------------------
// Typed arrays

namespace {

// The script engine's typed-array class of each element type.
template <class T> struct ArrayClassOf;
// The general template has no definition, so using an element type that is not listed here fails
// to compile.
template <> struct ArrayClassOf<int8_t> { using type = JS::Int8Array; };
template <> struct ArrayClassOf<uint8_t> { using type = JS::Uint8Array; };
template <> struct ArrayClassOf<int16_t> { using type = JS::Int16Array; };
template <> struct ArrayClassOf<uint16_t> { using type = JS::Uint16Array; };
template <> struct ArrayClassOf<int32_t> { using type = JS::Int32Array; };
template <> struct ArrayClassOf<uint32_t> { using type = JS::Uint32Array; };
template <> struct ArrayClassOf<float> { using type = JS::Float32Array; };
template <> struct ArrayClassOf<double> { using type = JS::Float64Array; };

template <class T>
bool typedArrayFrom(JSContext* cx, JS::HandleValue value, std::vector<T>* out) {
    constexpr const char* kName = "jsval_to_typedarray";
    if (!value.isObject()) {
        return fail(cx, __LINE__, kName, kErrorToObject);
    }
    auto array = ArrayClassOf<T>::type::unwrap(&value.toObject());
    // The element type must match exactly: a Float32Array is refused where doubles are wanted, and
    // a plain array is refused as well. Nothing is converted element by element.
    if (!array) {
        return fail(cx, __LINE__, kName, "TypedArray type different than expected type");
    }
    // The data pointer is valid only while no garbage collection happens, since a small typed
    // array can keep its data inside an object that moves. The elements are therefore copied out
    // while this guard stands.
    JS::AutoCheckCannotGC nogc;
    size_t length = 0;
    bool shared = false;
    const T* data = array.getLengthAndData(&length, &shared, nogc);
    out->assign(data, data + length);
    return true;
}

template <class T>
bool typedArrayTo(JSContext* cx, const std::vector<T>& values, JS::MutableHandleValue out) {
    auto array = ArrayClassOf<T>::type::create(cx, values.size());
    if (!array) {
        // Creation failed: made() finds null with an exception pending and returns false.
        return jsb::detail::made(cx, out, JS::NullValue());
    }
    {
        // The inner block limits the guard to the copy, the only time the raw data pointer is in
        // use.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::copy(values.begin(), values.end(), array.getData(&shared, nogc));
    }
    // `array` is not rooted, so nothing that can start a garbage collection may be put between its
    // creation and this line.
    out.setObject(*array.asObject());
    return true;
}

}  // namespace

// Defines both directions for one element type. A further type needs its line below and also an
// ArrayClassOf specialization above.
#define JSB_DEFINE_TYPED_ARRAY(T)                                                               \
    bool jsb::Conv<jsb::TypedArray<T>>::from(JSContext* cx, JS::HandleValue value,              \
                                             TypedArray<T>* out) {                              \
        return typedArrayFrom(cx, value, &out->values);                                         \
    }                                                                                           \
    bool jsb::Conv<jsb::TypedArray<T>>::to(JSContext* cx, const TypedArray<T>& value,           \
                                           JS::MutableHandleValue out) {                        \
        return typedArrayTo(cx, value.values, out);                                             \
    }
JSB_DEFINE_TYPED_ARRAY(int8_t)
JSB_DEFINE_TYPED_ARRAY(uint8_t)
JSB_DEFINE_TYPED_ARRAY(int16_t)
JSB_DEFINE_TYPED_ARRAY(uint16_t)
JSB_DEFINE_TYPED_ARRAY(int32_t)
JSB_DEFINE_TYPED_ARRAY(uint32_t)
JSB_DEFINE_TYPED_ARRAY(float)
JSB_DEFINE_TYPED_ARRAY(double)
#undef JSB_DEFINE_TYPED_ARRAY
