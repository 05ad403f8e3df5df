#pragma once
// The machinery of the "gl" namespace: the conversions of C values, typed arrays and array
// buffer views, and the template every generated gl function is made of. Arguments convert by
// their GL type; a view or array argument keeps its script object and hands GL its storage only
// at the call, after every other argument has converted (a conversion may run script, and the
// collector may move a small array's storage meanwhile).
#include <GLES2/gl2.h>
#include <jsapi.h>

#include <js/CallArgs.h>
#include <js/Conversions.h>

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "scripting/javascript/bindings/jsb_native.h"

namespace gljs {

inline constexpr const char* kInvalidCount = "Invalid number of arguments";
inline constexpr const char* kErrorProcessing = "Error processing arguments";
inline constexpr const char* kFunctionsFile = "scripting/javascript/bindings/opengl/jsb_opengl_functions";
inline constexpr const char* kManualFile = "scripting/javascript/bindings/opengl/jsb_opengl_manual";
inline constexpr const char* kConversionsFile = "scripting/javascript/bindings/js_manual_conversions";

bool fail(JSContext* cx, const char* file, const char* function, const char* message);

// ---- C-value conversions -----------------------------------------------------------------------

// The string form of any value as UTF-8, kept until the end of the frame (autoreleased).
bool jsval_to_charptr(JSContext* cx, JS::HandleValue value, const char** out);
// Each byte one character (no UTF-8 decoding); null or empty text gives the empty string.
JS::Value charptr_to_jsval(JSContext* cx, const char* text);
// Silent number conversions: false for NaN or a value that does not convert, the output as it was.
bool jsval_number_to_int32(JSContext* cx, JS::HandleValue value, int32_t* out);
bool jsval_number_to_uint32(JSContext* cx, JS::HandleValue value, uint32_t* out);
bool jsval_number_to_int16(JSContext* cx, JS::HandleValue value, int16_t* out);

// The view types of typed arrays (js::Scalar's numbering).
enum ArrayType { kInt8, kUint8, kInt16, kUint16, kInt32, kUint32, kFloat32, kFloat64, kUint8Clamped };

// A typed array of the expected type (its storage, its element count) or a plain array of
// numbers for the 32-bit integer and float types (copied into `copy`, which the data points to).
bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue value, GLsizei* count, void** data,
                                     int expected, std::vector<uint32_t>* copy = nullptr);
// Any typed array or data view: its storage and its length in bytes.
bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue value, GLsizei* count, void** data);

// ---- argument kinds ----------------------------------------------------------------------------

// An array buffer view argument; `data()` is valid only during the GL call.
struct View {
    JSObject* object = nullptr;
    GLsizei bytes = 0;
    void* data() const;
};
// A Float32Array (or a plain array of numbers), `count` elements.
struct Floats {
    JSObject* object = nullptr;
    GLsizei count = 0;
    std::vector<uint32_t> copy;
    bool copied = false;
    const GLfloat* data() const;
};
// An Int32Array (or a plain array of numbers).
struct Ints {
    JSObject* object = nullptr;
    GLsizei count = 0;
    std::vector<uint32_t> copy;
    bool copied = false;
    const GLint* data() const;
};

// A call that checks what the GL would read or write first: false refuses it.
using Checked = bool;

bool convertArg(JSContext* cx, JS::HandleValue v, GLenum* out);  // GLuint, GLbitfield alike
bool convertArg(JSContext* cx, JS::HandleValue v, GLint* out);
bool convertArg(JSContext* cx, JS::HandleValue v, GLintptr* out);
bool convertArg(JSContext* cx, JS::HandleValue v, GLfloat* out);
bool convertArg(JSContext* cx, JS::HandleValue v, GLboolean* out);
bool convertArg(JSContext* cx, JS::HandleValue v, const char** out);
bool convertArg(JSContext* cx, JS::HandleValue v, View* out);
bool convertArg(JSContext* cx, JS::HandleValue v, Floats* out);
bool convertArg(JSContext* cx, JS::HandleValue v, Ints* out);

template <class T>
void refresh(JS::HandleValue v, T& arg) {
    if constexpr (std::is_same_v<T, View> || std::is_same_v<T, Floats> || std::is_same_v<T, Ints>) {
        if (v.isObject()) arg.object = &v.toObject();
    }
}

template <class F>
struct Fn;
template <class R, class... A>
struct Fn<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::remove_cvref_t<A>...>;
    static constexpr unsigned arity = sizeof...(A);
};

// The script arguments in, every one converted, then one check; the GL call; its result.
template <jsb::Name N, auto Func>
bool function(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    using T = Fn<decltype(Func)>;
    if (args.length() != T::arity) {
        return fail(cx, kFunctionsFile, N.text, kInvalidCount);
    }
    typename T::Args values{};
    bool ok = true;
    std::apply([&](auto&... a) {
        unsigned i = 0;
        ((ok = convertArg(cx, args[i], &a) && ok, ++i), ...);
    }, values);
    if (!ok) {
        return fail(cx, kFunctionsFile, N.text, kErrorProcessing);
    }
    // A later conversion may have run script and moved an earlier view: take them again from the
    // (traced) arguments; nothing runs between here and the GL call.
    std::apply([&](auto&... a) {
        unsigned i = 0;
        ((refresh(args[i], a), ++i), ...);
    }, values);
    using R = typename T::Result;
    if constexpr (std::is_void_v<R>) {
        std::apply(Func, values);
        args.rval().setUndefined();
    } else if constexpr (std::is_same_v<R, Checked>) {
        if (!std::apply(Func, values)) return fail(cx, kFunctionsFile, N.text, kErrorProcessing);
        args.rval().setUndefined();
    } else if constexpr (std::is_same_v<R, GLboolean>) {
        args.rval().setInt32(std::apply(Func, values) ? 1 : 0);
    } else if constexpr (std::is_same_v<R, GLint>) {
        args.rval().setInt32(std::apply(Func, values));
    } else {
        const GLuint u = std::apply(Func, values);
        args.rval().setNumber(static_cast<double>(u));
    }
    return true;
}

template <auto Func>
constexpr unsigned arity() {
    return Fn<decltype(Func)>::arity;
}

// Bytes an image of `width` x `height` pixels of `format` and `type` takes with rows aligned to
// `alignment`; -1 for a combination the sizes are not known of.
long long imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type, GLint alignment);

// The pixel-store settings that decide where the GL reads or writes the rows of an image.
struct PixelStore {
    GLint alignment = 4;
    GLint rowLength = 0;  // 0: the image's width
    GLint skipRows = 0;
    GLint skipPixels = 0;
};
// The settings the GL holds now for reading pixels back (pack) or for uploads (unpack).
PixelStore packState();
PixelStore unpackState();
// Bytes from the start of the data to the end of the last pixel the GL touches under `store`;
// -1 for a combination the sizes are not known of or settings no image can have.
long long imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type, const PixelStore& store);

extern const JSFunctionSpec kGeneratedFunctions[];
extern const JSFunctionSpec kManualFunctions[];

}  // namespace gljs

// The launch's GL registration: "gl" and cc.GLNode.
void register_jsb_opengl(JSContext* cx, JS::Handle<JSObject*> global);
