#pragma once
// The one home of the conversions between script values and engine values: one trait per C++
// type. Conv<T>::from(cx, value, T*) converts a script value (false, or Arg::failed, on failure,
// after the failure convention has logged and reported the message; the output is then left as it
// was) and Conv<T>::to(cx, const T&, out) converts an engine value into a rooted slot (false only
// when making the value failed with an exception pending). A trait whose argument form needs
// other storage than T (text for `const char*`) names it `storage` and gives `pass` to hand it to
// the engine. The binding frame converts every argument and result through these; the free
// jsval_to_* / *_to_jsval functions (js_manual_conversions.h) are thin names over them.
#include <jsapi.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "tessera/base/AffineTransform.h"
#include "tessera/base/Color.h"
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Size.h"
#include "tessera/platform/FontDefinition.h"

namespace tessera {
struct Acceleration;
class Array;
struct BezierConfig;
class Dictionary;
}  // namespace tessera

namespace jsb {

// The outcome of converting one argument: object arguments have a third outcome, which ends the
// native at once.
enum class Arg : uint8_t { ok, failed, invalid_native };

template <class T, class Enable = void>
struct Conv;

// A trait defined in js_manual_conversions.cpp.
#define JSB_DECLARE_CONV(T, In)                                            \
    template <>                                                           \
    struct Conv<T> {                                                      \
        static bool from(JSContext* cx, JS::HandleValue value, T* out);   \
        static bool to(JSContext* cx, In value, JS::MutableHandleValue out); \
    }

// Numbers: the language's number conversion, then truncation toward zero; int32 and uint32
// saturate at the ends of their range, uint16 keeps the low 16 bits of the int32 result. NaN fails.
// uint32 results above 2147483647 are doubles.
JSB_DECLARE_CONV(int32_t, int32_t);
JSB_DECLARE_CONV(uint32_t, uint32_t);
JSB_DECLARE_CONV(uint16_t, uint16_t);
// The language's string conversion, as UTF-8 (an unpaired surrogate fails). Results: UTF-8 text
// as a script string, characters beyond U+FFFF as surrogate pairs; empty text gives null.
JSB_DECLARE_CONV(std::string, const std::string&);
// Plain objects {x, y}, {width, height}, {x, y, width, height}, {r, g, b}, {r, g, b, a},
// {a, b, c, d, tx, ty}. Null and undefined fail; missing properties read as NaN (0 for bytes).
// Results are plain objects of the same shapes (enumerable, permanent properties).
JSB_DECLARE_CONV(tessera::Point, const tessera::Point&);
JSB_DECLARE_CONV(tessera::Size, const tessera::Size&);
JSB_DECLARE_CONV(tessera::Rect, const tessera::Rect&);
JSB_DECLARE_CONV(tessera::Color3B, const tessera::Color3B&);
JSB_DECLARE_CONV(tessera::Color4B, const tessera::Color4B&);
JSB_DECLARE_CONV(tessera::Color4F, const tessera::Color4F&);
JSB_DECLARE_CONV(tessera::AffineTransform, const tessera::AffineTransform&);
// A script array of points; results a script array of {x, y}.
JSB_DECLARE_CONV(std::vector<tessera::Point>, const std::vector<tessera::Point>&);
// Engine arrays and dictionaries travel as script arrays and plain objects, not as bound
// objects. From scripts: an autoreleased array (strings, bound objects, nested arrays and
// dictionaries, numbers as Double, booleans; undefined and null left out); a dictionary of the
// object's own string-keyed properties, null for null, undefined or an object without such
// properties. To scripts: elements up to the first null, string keys only; bound engine objects
// come back as their one script object.
JSB_DECLARE_CONV(tessera::Array*, tessera::Array*);
JSB_DECLARE_CONV(tessera::Dictionary*, tessera::Dictionary*);

#undef JSB_DECLARE_CONV

// An accelerometer sample: results only, {x, y, z, timestamp}.
template <>
struct Conv<tessera::Acceleration> {
    static bool to(JSContext* cx, const tessera::Acceleration& value, JS::MutableHandleValue out);
};

namespace detail {
bool to_number(JSContext* cx, JS::HandleValue value, double* out);
// Stores `value` in `out`; false when it is null because making it failed (an exception is
// pending).
bool made(JSContext* cx, JS::MutableHandleValue out, const JS::Value& value);
// Element `index` of a script array, read one at a time so that nothing is allocated for a length
// the array does not hold: false with nothing pending at a hole (for the conversions that refuse
// holes), false with the exception pending when the read threw.
bool array_element(JSContext* cx, JS::HandleObject array, uint32_t index, JS::MutableHandleValue out);
// Whether an array's length is far above the elements it holds (`sparse`), so that reading every
// index would take time for nothing; then `indices` are its own indices below `length`, in order.
// False with the exception pending when its keys cannot be listed.
bool held_indices(JSContext* cx, JS::HandleObject array, uint32_t length, bool* sparse,
                  std::vector<uint32_t>* indices);
// The room to reserve for `length` elements before any is read.
inline size_t first_reserve(uint32_t length) { return length < 1024 ? length : 1024; }
}  // namespace detail

// 8-bit unsigned values (opacities): converted as 16 bits, the engine keeps the low bits its
// type holds; results as unsigned integers.
template <>
struct Conv<uint8_t> {
    static bool from(JSContext* cx, JS::HandleValue v, uint8_t* out) {
        uint16_t wide = 0;
        if (!Conv<uint16_t>::from(cx, v, &wide)) {
            return false;
        }
        *out = static_cast<uint8_t>(wide);
        return true;
    }
    static bool to(JSContext* cx, uint8_t v, JS::MutableHandleValue out) {
        return Conv<uint32_t>::to(cx, v, out);
    }
};

template <class T>
struct Conv<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool from(JSContext* cx, JS::HandleValue v, T* out) {
        if (v.isNumber()) {  // the common case, without a call
            *out = static_cast<T>(v.toNumber());
            return true;
        }
        double d = 0;
        if (!detail::to_number(cx, v, &d)) {
            return false;
        }
        *out = static_cast<T>(d);
        return true;
    }
    static bool to(JSContext*, T v, JS::MutableHandleValue out) {
        out.set(JS::CanonicalizedDoubleValue(static_cast<double>(v)));
        return true;
    }
};

template <>
struct Conv<bool> {
    static bool from(JSContext*, JS::HandleValue v, bool* out) {
        *out = JS::ToBoolean(v);
        return true;
    }
    static bool to(JSContext*, bool v, JS::MutableHandleValue out) {
        out.setBoolean(v);
        return true;
    }
};

// Engine enumerations travel as their integer values (the int32 conversion and its messages).
template <class E>
struct Conv<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool from(JSContext* cx, JS::HandleValue v, E* out) {
        int32_t n = 0;
        if (!Conv<int32_t>::from(cx, v, &n)) {
            return false;
        }
        *out = static_cast<E>(n);
        return true;
    }
    static bool to(JSContext* cx, E v, JS::MutableHandleValue out) {
        return Conv<int32_t>::to(cx, static_cast<int32_t>(v), out);
    }
};

template <>
struct Conv<const char*> {
    using storage = std::string;
    static bool from(JSContext* cx, JS::HandleValue v, std::string* out) {
        return Conv<std::string>::from(cx, v, out);
    }
    static const char* pass(const std::string& text) { return text.c_str(); }
    // Null text gives null.
    static bool to(JSContext* cx, const char* v, JS::MutableHandleValue out);
};

// The elements of a typed array whose element type is T (Int8Array for int8_t ... Float64Array
// for double), copied: a script's typed array may move or be detached while other arguments
// convert. From scripts: any other value fails with "Error converting value to object" (no
// object) or "TypedArray type different than expected type". To scripts: a new typed array.
template <class T>
struct TypedArray {
    std::vector<T> values;
};
#define JSB_DECLARE_TYPED_ARRAY(T)                                                          \
    template <>                                                                              \
    struct Conv<TypedArray<T>> {                                                             \
        static bool from(JSContext* cx, JS::HandleValue value, TypedArray<T>* out);          \
        static bool to(JSContext* cx, const TypedArray<T>& value, JS::MutableHandleValue out); \
    }
JSB_DECLARE_TYPED_ARRAY(int8_t);
JSB_DECLARE_TYPED_ARRAY(uint8_t);
JSB_DECLARE_TYPED_ARRAY(int16_t);
JSB_DECLARE_TYPED_ARRAY(uint16_t);
JSB_DECLARE_TYPED_ARRAY(int32_t);
JSB_DECLARE_TYPED_ARRAY(uint32_t);
JSB_DECLARE_TYPED_ARRAY(float);
JSB_DECLARE_TYPED_ARRAY(double);
#undef JSB_DECLARE_TYPED_ARRAY

namespace detail {
// The result value of a proxy: its script object, or null (false when making it threw).
bool proxy_value(JSContext* cx, js_proxy* proxy, JS::MutableHandleValue out);
}  // namespace detail

// Bound engine objects: an argument must be an object (null is refused) whose native is alive, of
// class T and meets its class's precondition; a result is the object's one script object, of the class of its dynamic type.
template <class T>
struct Conv<T*, std::enable_if_t<std::is_base_of_v<tessera::Object, T> && !std::is_const_v<T> &&
                                 !std::is_same_v<T, tessera::Array> &&
                                 !std::is_same_v<T, tessera::Dictionary>>> {
    static Arg from(JSContext*, JS::HandleValue v, T** out) {
        if (!v.isObject()) {
            return Arg::failed;
        }
        js_proxy* proxy = js_proxy_for_jsobject(&v.toObject());
        T* native = js_proxy_native_as<T>(proxy);
        if (native == nullptr || !js_proxy_usable(proxy, nullptr)) {
            return Arg::invalid_native;
        }
        *out = native;
        return Arg::ok;
    }
    static bool to(JSContext* cx, T* native, JS::MutableHandleValue out) {
        return detail::proxy_value(cx, js_get_or_create_proxy<T>(cx, native), out);
    }
};

// Results of the const forms of getters.
template <class T>
struct Conv<const T*, std::enable_if_t<std::is_base_of_v<tessera::Object, T>>> {
    static bool to(JSContext* cx, const T* native, JS::MutableHandleValue out) {
        return Conv<T*>::to(cx, const_cast<T*>(native), out);
    }
};

// Results of the natives with a script class that are no engine objects (the file utilities, the
// application, the audio facade): specialise Conv<T*> on it; the result is the native's one
// script object. Results only.
template <class T>
struct SingletonResult {
    static bool to(JSContext* cx, T* native, JS::MutableHandleValue out) {
        return detail::proxy_value(cx, js_get_or_create_proxy<T>(cx, native), out);
    }
};

// Font definitions travel as plain objects: "fontName", "fontSize", "fontAlignmentH",
// "fontAlignmentV", "fontFillColor", "fontDimensions", "shadowEnabled", "shadowOffset",
// "shadowBlur", "shadowOpacity", "strokeEnabled", "strokeColor", "strokeSize". From scripts: over
// the caller's definition, absent properties take the defaults ("Arial", size 32, alignments 0,
// white fill; shadow (5, 5), blur 1, opacity 1 and stroke (0, 0, 255), size 1 once switched on);
// null or undefined fails with "Not a valid JS object"; a colour or size that is no object fails
// without a message of its own. To scripts: every field, an empty font name as null.
template <>
struct Conv<tessera::FontDefinition> {
    static bool from(JSContext* cx, JS::HandleValue value, tessera::FontDefinition* out);
    static bool to(JSContext* cx, const tessera::FontDefinition& value, JS::MutableHandleValue out);
};

// An object argument of a native type that has no script class (images, texture atlases, the
// director's delegate, GL view and accelerometer): no script value holds one, so every object is
// refused like an object of another class and any other value fails to convert. The arm taking it
// is never called.
template <class T>
struct NoScriptClass {};
template <class T>
struct Conv<NoScriptClass<T>> {
    static Arg from(JSContext*, JS::HandleValue v, NoScriptClass<T>*) {
        return v.isObject() ? Arg::invalid_native : Arg::failed;
    }
};

// The result of an arm that checks what the engine leaves to its callers (an index within its
// array, an initialised native, a native that implements an interface): the engine's result, or a
// refusal made before the engine was called, a precondition failure under the native's name
// ("Error processing arguments" unless the refusal names another message).
template <class R>
struct Checked {
    R value{};
    const char* refusedBy = nullptr;
    const char* message = "Error processing arguments";
};
template <>
struct Checked<void> {
    const char* refusedBy = nullptr;
    const char* message = "Error processing arguments";
};
template <class R = void>
Checked<R> refuse(const char* native, const char* message = "Error processing arguments") {
    Checked<R> checked;
    checked.refusedBy = native;
    checked.message = message;
    return checked;
}
template <class R>
struct Conv<Checked<R>> {
    static bool to(JSContext* cx, const Checked<R>& checked, JS::MutableHandleValue out) {
        if (checked.refusedBy != nullptr) {
            jsb_report_failure(cx, __FILE__, __LINE__, checked.refusedBy, checked.message);
            return false;
        }
        if constexpr (std::is_void_v<R>) {
            out.setUndefined();
            return true;
        } else {
            return Conv<std::remove_cvref_t<R>>::to(cx, checked.value, out);
        }
    }
};

// 16-bit signed values (colour deltas): the int32 conversion, of which the low 16 bits are kept
// as a signed value (40000 gives -25536); results as integers.
template <>
struct Conv<int16_t> {
    static bool from(JSContext* cx, JS::HandleValue v, int16_t* out) {
        int32_t wide = 0;
        if (!Conv<int32_t>::from(cx, v, &wide)) {
            return false;
        }
        *out = static_cast<int16_t>(static_cast<uint16_t>(wide));
        return true;
    }
    static bool to(JSContext* cx, int16_t v, JS::MutableHandleValue out) {
        return Conv<int32_t>::to(cx, v, out);
    }
};

// A Bezier curve as scripts give it: an array of at least three points, read as control point 1,
// control point 2 and the end position (later points are ignored). Fewer points fail with
// "Error processing arguments". Arguments only.
template <>
struct Conv<tessera::BezierConfig> {
    static bool from(JSContext* cx, JS::HandleValue value, tessera::BezierConfig* out);
};

// Grid sizes as scripts give them to grid effects ({width, height}: columns by rows): whole numbers
// of at least 1 whose mesh (of vertices or of tiles) fits the grid's 16-bit indices. Any other
// size fails with "Error processing arguments", before the engine sees it. Arguments only.
enum class GridKind : uint8_t { vertices, tiles };
// Whether a grid of that size and kind can be made.
bool grid_size_fits(const tessera::Size& size, GridKind kind);
template <GridKind K>
struct GridSize {
    tessera::Size size;
};
template <GridKind K>
struct Conv<GridSize<K>> {
    static bool from(JSContext* cx, JS::HandleValue v, GridSize<K>* out) {
        tessera::Size size;
        if (!Conv<tessera::Size>::from(cx, v, &size) || !grid_size_fits(size, K)) {
            return false;
        }
        out->size = size;
        return true;
    }
};

// An argument that is counted but not converted (any value is taken and none reaches the engine):
// the tile array of a shuffle, the three result places of an orbit's spherical radius.
struct AnyValue {};
template <>
struct Conv<AnyValue> {
    static bool from(JSContext*, JS::HandleValue, AnyValue*) { return true; }
};

// An object argument of class T for which any other value, an object of another class included,
// is a failed conversion ("Error processing arguments") rather than "Invalid Native Object": the
// point array of a spline's initWithDuration. Arguments only.
template <class T>
struct ClassArg {
    T* native = nullptr;
};
template <class T>
struct Conv<ClassArg<T>> {
    static bool from(JSContext*, JS::HandleValue v, ClassArg<T>* out) {
        js_proxy* proxy = v.isObject() ? js_proxy_for_jsobject(&v.toObject()) : nullptr;
        T* native = js_proxy_native_as<T>(proxy);
        if (native == nullptr || !js_proxy_usable(proxy, nullptr)) {
            return false;
        }
        out->native = native;
        return true;
    }
};

// Any script value taken as it is (a menu item's callback, which is not examined): the conversion
// never fails. The value stays rooted until the call that converted it returns.
struct ScriptValue {
    JSContext* cx = nullptr;
    std::optional<JS::PersistentRootedValue> value;
};
template <>
struct Conv<ScriptValue> {
    static bool from(JSContext* cx, JS::HandleValue v, ScriptValue* out) {
        out->cx = cx;
        out->value.emplace(cx, v);
        return true;
    }
};

// A result that scripts see under the class of its own type when it has one, and otherwise under
// the class of D: the reverse of a grid effect or a camera action is a time reversal, which has no
// class of its own and arrives as a D. Its native stays what it is, so D's own methods refuse it
// like an object of another class. Results only.
template <class D>
struct ShownAs {
    tessera::Object* native = nullptr;
};
namespace detail {
// The proxy of `native`: its pair, else a new one of its own class or of the class of
// `fallback_type`. Null for a null native or when neither class is registered.
js_proxy* proxy_shown_as(JSContext* cx, tessera::Object* native, uint32_t fallback_type);
}  // namespace detail
template <class D>
struct Conv<ShownAs<D>> {
    static bool to(JSContext* cx, const ShownAs<D>& result, JS::MutableHandleValue out) {
        return detail::proxy_value(cx, detail::proxy_shown_as(cx, result.native, TypeTest<D>::s_id()), out);
    }
};

}  // namespace jsb

namespace jsb {

// The result of an arm whose engine result has no script class (a render texture's new image):
// always null.
struct Null {};
template <>
struct Conv<Null> {
    static bool to(JSContext*, Null, JS::MutableHandleValue out) {
        out.setNull();
        return true;
    }
};

}  // namespace jsb
