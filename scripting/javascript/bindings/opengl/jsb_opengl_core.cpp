/*
 * Converts script values into the numbers, strings and memory addresses that gl functions take,
 * and works out how many bytes an image occupies under given pixel-store settings. The convertArg
 * overloads are chosen by GL type and rest on the number, string and array conversions. Array and
 * view arguments keep the script object or a copied buffer, and data() looks the address up
 * afresh, because the collector may move storage between conversion and call.
 */
#include "scripting/javascript/bindings/opengl/jsb_opengl_core.h"

#include <js/Array.h>
#include <js/experimental/TypedData.h>

#include <cmath>
#include <cstring>

#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/jsb_conv.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "scripting/javascript/bindings/jsb_script_report.h"
#include "tessera/base/String.h"

namespace gljs {

bool fail(JSContext* cx, const char* file, const char* function, const char* message) {
    jsb_report_script_failure(cx, file, function, message);
    return false;
}

bool jsval_to_charptr(JSContext* cx, JS::HandleValue value, const char** out) {
    JS::RootedString text(cx, JS::ToString(cx, value));
    if (!text) return fail(cx, kConversionsFile, "jsval_to_charptr", "invalid string");
    // The wrapper is a local, so the pointer handed out goes into a String copy and not into the
    // wrapper's text.
    JSStringWrapper utf8(text, cx);
    tessera::String* copy = utf8.get() != nullptr ? tessera::String::create(utf8.get()) : nullptr;
    if (copy == nullptr) return fail(cx, kConversionsFile, "jsval_to_charptr", "Error creating string from UTF8");
    *out = copy->getCString();
    return true;
}

JS::Value charptr_to_jsval(JSContext* cx, const char* text) {
    JSString* string = JS_NewStringCopyZ(cx, text != nullptr ? text : "");
    return string != nullptr ? JS::StringValue(string) : JS::NullValue();
}

namespace {
// ToNumber may run a script's valueOf and throw; the exception is cleared so that the caller sees
// a plain false. NaN, such as from undefined or "abc", also gives false, and out is left
// untouched.
bool numberOf(JSContext* cx, JS::HandleValue value, double* out) {
    double d = 0;
    if (!JS::ToNumber(cx, value, &d)) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (std::isnan(d)) return false;
    *out = d;
    return true;
}
}  // namespace

// Numbers beyond a type's range saturate at its ends.
bool jsval_number_to_int32(JSContext* cx, JS::HandleValue value, int32_t* out) {
    // The ends are tested before the cast, since casting a double outside the int32 range is
    // undefined in C++. 3e9 gives 2147483647 and -2.7 gives -2.
    double d = 0;
    if (!numberOf(cx, value, &d)) return false;
    *out = d >= 2147483647.0 ? INT32_MAX : d <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(d);
    return true;
}

bool jsval_number_to_uint32(JSContext* cx, JS::HandleValue value, uint32_t* out) {
    double d = 0;
    if (!numberOf(cx, value, &d)) return false;
    *out = d >= 4294967295.0 ? UINT32_MAX : d <= 0 ? 0 : static_cast<uint32_t>(d);
    return true;
}

// Saturates to 32 bits first and then keeps the low 16 bits, so it wraps: 40000 gives -25536.
bool jsval_number_to_int16(JSContext* cx, JS::HandleValue value, int16_t* out) {
    int32_t wide = 0;
    if (!jsval_number_to_int32(cx, value, &wide)) return false;
    *out = static_cast<int16_t>(static_cast<uint32_t>(wide) & 0xFFFFu);
    return true;
}

namespace {

// A plain array is copied element by element into a buffer; a longer one (a length set far past
// its elements, say) would be gigabytes. Data that large comes in a typed array.
constexpr uint32_t kMaxCopiedElements = 1u << 24;

}  // namespace

bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue value, GLsizei* count, void** data, int expected,
                                     std::vector<uint32_t>* copy) {
    const char* fn = "JSB_jsval_typedarray_to_dataptr";
    JS::RootedObject object(cx, value.isObject() ? &value.toObject() : nullptr);
    // A primitive is boxed, so a number or string gets as far as the last check and fails there as
    // no array; null and undefined fail on the next line.
    if (!object && !value.isNullOrUndefined()) object = JS::ToObject(cx, value);
    if (!object) return fail(cx, kConversionsFile, fn, "Error converting value to object");
    if (JS_IsTypedArrayObject(object)) {
        if (static_cast<int>(JS_GetArrayBufferViewType(object)) != expected) {
            return fail(cx, kConversionsFile, fn, "TypedArray type different than expected type");
        }
        // Float64 and clamped byte arrays are refused even when they are the expected type.
        if (expected > kFloat32) return fail(cx, kConversionsFile, fn, "Unsupported typedarray type");
        *count = static_cast<GLsizei>(JS_GetTypedArrayLength(object));
        // The address holds only until storage moves in a collection, so a caller that may run
        // script in between has to fetch it again, as Floats and Ints do in data().
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        *data = JS_GetArrayBufferViewData(object, &shared, nogc);
        return true;
    }
    bool isArray = false;
    if (!JS::IsArrayObject(cx, object, &isArray)) return false;
    if (isArray) {
        uint32_t length = 0;
        if (!JS::GetArrayLength(cx, object, &length)) return false;
        // An empty array succeeds without writing count or data, so the caller must have set them
        // beforehand, as arrayArg does with 0 and null.
        if (length == 0) return true;
        if (expected != kInt32 && expected != kUint32 && expected != kFloat32) {
            return fail(cx, kConversionsFile, fn, "Unsupported typedarray type");
        }
        if (copy == nullptr) return fail(cx, kConversionsFile, fn, "Unsupported typedarray type");
        // Tested before the buffer is allocated: the limit is 16777216 elements, 64 MiB at four
        // bytes each.
        if (length > kMaxCopiedElements) return fail(cx, kConversionsFile, fn, "Array too long to copy");
        // Elements in order, into a buffer of the expected kind that lives for the call.
        copy->assign(length, 0);
        JS::RootedValue element(cx);
        for (uint32_t i = 0; i < length; ++i) {
            double d = 0;
            // Reading an element can run a getter or valueOf, which may throw; this way out
            // returns false without a report through fail.
            if (!JS_GetElement(cx, object, i, &element) || !JS::ToNumber(cx, element, &d)) return false;
            if (expected == kFloat32) {
                // The float's bit pattern goes into the 32-bit slot unchanged, so 1.5 is stored as
                // 0x3FC00000, and Floats::data reads the buffer back as floats.
                const float f = static_cast<float>(d);
                std::memcpy(&(*copy)[i], &f, sizeof f);
            } else {
                (*copy)[i] = static_cast<uint32_t>(JS::ToInt32(d));
            }
        }
        *count = static_cast<GLsizei>(length);
        *data = copy->data();
        return true;
    }
    return fail(cx, kConversionsFile, fn, "Object shall be a TypedArray or Sequence");
}

bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue value, GLsizei* count, void** data) {
    const char* fn = "JSB_get_arraybufferview_dataptr";
    JS::RootedObject object(cx, value.isObject() ? &value.toObject() : nullptr);
    if (!object && !value.isNullOrUndefined()) object = JS::ToObject(cx, value);
    if (!object) return fail(cx, kConversionsFile, fn, "Error converting value to object");
    // Plain arrays are refused here, and the count below is in bytes: a Float32Array of 4 elements
    // gives 16.
    if (!JS_IsArrayBufferViewObject(object)) return fail(cx, kConversionsFile, fn, "Not an ArrayBufferView object");
    *count = static_cast<GLsizei>(JS_GetArrayBufferViewByteLength(object));
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    *data = JS_GetArrayBufferViewData(object, &shared, nogc);
    return true;
}

// ---- argument kinds ----------------------------------------------------------------------------

namespace {
void* storage(JSObject* object) {
    if (object == nullptr) return nullptr;
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    return JS_GetArrayBufferViewData(object, &shared, nogc);
}

// The address found by the conversion is dropped; the count, any copy and the object are kept. An
// empty plain array leaves copied false and count 0, with object pointing to that plain array.
template <class A>
bool arrayArg(JSContext* cx, JS::HandleValue v, A* out, int type) {
    void* data = nullptr;
    GLsizei count = 0;
    if (!JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, type, &out->copy)) return false;
    out->count = count;
    out->copied = !out->copy.empty();
    out->object = v.isObject() ? &v.toObject() : nullptr;
    return true;
}
}  // namespace

void* View::data() const { return storage(object); }
const GLfloat* Floats::data() const {
    // With count 0 the object may be a plain array, which has no view storage, so null is passed
    // instead. A copied buffer's address is taken on each call, so it stays right when the struct
    // itself is copied.
    return copied ? reinterpret_cast<const GLfloat*>(copy.data()) : static_cast<const GLfloat*>(storage(count ? object : nullptr));
}
const GLint* Ints::data() const {
    return copied ? reinterpret_cast<const GLint*>(copy.data()) : static_cast<const GLint*>(storage(count ? object : nullptr));
}

bool convertArg(JSContext* cx, JS::HandleValue v, GLenum* out) { return jsb::Conv<uint32_t>::from(cx, v, out); }
bool convertArg(JSContext* cx, JS::HandleValue v, GLint* out) { return jsb::Conv<int32_t>::from(cx, v, out); }
bool convertArg(JSContext* cx, JS::HandleValue v, GLintptr* out) {
    int32_t value = 0;
    if (!jsb::Conv<int32_t>::from(cx, v, &value)) return false;
    *out = value;
    return true;
}
bool convertArg(JSContext* cx, JS::HandleValue v, GLfloat* out) {
    double d = 0;
    if (!JS::ToNumber(cx, v, &d) || std::isnan(d)) {
        return fail(cx, kConversionsFile, "jsval_to_float", kErrorProcessing);
    }
    *out = static_cast<GLfloat>(d);
    return true;
}
bool convertArg(JSContext* cx, JS::HandleValue v, GLboolean* out) {
    uint16_t value = 0;
    if (!jsb::Conv<uint16_t>::from(cx, v, &value)) return false;
    *out = static_cast<GLboolean>(value);
    return true;
}
bool convertArg(JSContext* cx, JS::HandleValue v, const char** out) { return jsval_to_charptr(cx, v, out); }
bool convertArg(JSContext* cx, JS::HandleValue v, View* out) {
    void* data = nullptr;
    if (!JSB_get_arraybufferview_dataptr(cx, v, &out->bytes, &data)) return false;
    out->object = &v.toObject();
    return true;
}
bool convertArg(JSContext* cx, JS::HandleValue v, Floats* out) { return arrayArg(cx, v, out, kFloat32); }
bool convertArg(JSContext* cx, JS::HandleValue v, Ints* out) { return arrayArg(cx, v, out, kInt32); }

// Adds up the skipped rows, the skipped pixels, all rows but the last at full stride, and the last
// row without padding. For 3 x 2 GL_RGB bytes at alignment 4, a pixel is 3, a row 9 and the stride
// 12, so the result is 12 + 9 = 21. Skipping 1 row and 2 pixels adds 12 + 6 and gives 39.
long long imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type, const PixelStore& store) {
    if (width <= 0 || height <= 0) return 0;
    int components = 0;
    switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
        case GL_DEPTH_COMPONENT: components = 1; break;
        case GL_LUMINANCE_ALPHA: components = 2; break;
        case GL_RGB: components = 3; break;
        case GL_RGBA: components = 4; break;
        default: return -1;
    }
    long long pixel = 0;
    switch (type) {
        case GL_UNSIGNED_BYTE: pixel = components; break;
        case GL_UNSIGNED_SHORT:
        case GL_SHORT: pixel = 2LL * components; break;
        case GL_UNSIGNED_INT:
        case GL_INT:
        case GL_FLOAT: pixel = 4LL * components; break;
        // Packed types hold a whole pixel in 16 bits, whatever number of components the format
        // has.
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_5_5_5_1: pixel = 2; break;
        default: return -1;
    }
    if (store.rowLength < 0 || store.skipRows < 0 || store.skipPixels < 0) return -1;
    const long long a = store.alignment > 0 ? store.alignment : 4;
    const long long row = pixel * width;
    // The row length only sets the distance between rows; the last row still counts width pixels.
    const long long rowPixels = store.rowLength > 0 ? store.rowLength : width;
    const long long stride = (pixel * rowPixels + a - 1) / a * a;
    return stride * store.skipRows + pixel * store.skipPixels + stride * (height - 1) + row;
}

// Row length and skips stay at 0, so rows follow each other at the image's own width.
long long imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type, GLint alignment) {
    PixelStore store;
    store.alignment = alignment;
    return imageBytes(width, height, format, type, store);
}

namespace {

GLint glInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

// The names of ES 3.0, which the context is.
PixelStore packState() {
    // The braces fill PixelStore by position, so the queries must follow the order of its fields;
    // unpackState depends on the same order.
    return PixelStore{glInteger(GL_PACK_ALIGNMENT), glInteger(0x0D02 /* PACK_ROW_LENGTH */),
                      glInteger(0x0D03 /* PACK_SKIP_ROWS */), glInteger(0x0D04 /* PACK_SKIP_PIXELS */)};
}

PixelStore unpackState() {
    return PixelStore{glInteger(GL_UNPACK_ALIGNMENT), glInteger(0x0CF2 /* UNPACK_ROW_LENGTH */),
                      glInteger(0x0CF3 /* UNPACK_SKIP_ROWS */), glInteger(0x0CF4 /* UNPACK_SKIP_PIXELS */)};
}

}  // namespace gljs
