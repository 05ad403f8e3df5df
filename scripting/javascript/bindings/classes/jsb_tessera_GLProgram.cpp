// "GLProgram": a shader program compiled from sources or shader files, its attributes, link and
// uniforms.
#include <js/Array.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>

#include <cstdint>
#include <vector>

#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/shaders/GLProgram.h"

namespace {
namespace JSB_FILE {

using Self = tessera::GLProgram;
#define JSB_PREFIX "js_tessera_GLProgram_"

// The values of an array setter: a script array or typed array of exactly `wanted` numbers,
// read element by element (a getter that changes the array gives what it leaves). False for
// anything else; the engine then reads nothing.
template <class T>
bool readValues(JSContext* cx, JS::HandleValue value, uint64_t wanted, std::vector<T>* out) {
    if (!value.isObject()) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    uint64_t length = 0;
    if (JS_IsTypedArrayObject(object)) {
        length = JS_GetTypedArrayLength(object);
    } else {
        bool isArray = false;
        uint32_t arrayLength = 0;
        if (!JS::IsArrayObject(cx, object, &isArray) || !isArray ||
            !JS::GetArrayLength(cx, object, &arrayLength)) {
            return false;
        }
        length = arrayLength;
    }
    if (length != wanted) {
        return false;
    }
    // Grown as elements are read: a sparse array's length asks for no memory.
    out->clear();
    out->reserve(static_cast<size_t>(wanted < 1024 ? wanted : 1024));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < wanted; ++i) {
        T value{};
        if (!jsb::detail::array_element(cx, object, i, &element) || !element.isNumber() ||
            !jsb::Conv<T>::from(cx, element, &value)) {
            return false;
        }
        out->push_back(value);
    }
    return true;
}

// setUniformLocationWith2iv/3iv/4iv and setUniformLocationWithMatrix4fv: (location, values,
// count), where values hold count x N numbers.
template <class T, unsigned N, void (Self::*F)(GLint, T*, unsigned int), jsb::Name Native>
bool setUniformArray(JSContext* cx, const JS::CallArgs& args) {
    auto* self = js_proxy_native_as<Self>(jsb::detail::this_proxy(cx, args));
    JSB_PRECONDITION_THIS(self, cx, Native.text);
    if (args.length() != 3) {
        return jsb::detail::report_count_error(cx, args.length(), 3);
    }
    int32_t location = 0;
    uint32_t count = 0;
    if (!jsb::Conv<int32_t>::from(cx, args[0], &location) || !jsb::Conv<uint32_t>::from(cx, args[2], &count)) {
        jsb_report_failure(cx, __FILE__, __LINE__, Native.text, jsb::kErrorProcessing);
        return false;
    }
    std::vector<T> values;
    if (!readValues(cx, args[1], uint64_t{count} * N, &values)) {
        return jsb::detail::report_overload_miss(cx);
    }
    T none{};
    (self->*F)(location, values.empty() ? &none : values.data(), count);
    args.rval().setUndefined();
    return true;
}

#define JSB_UNIFORM_ARRAY(name, T, n)                                                                 \
    JS_FN(#name, (jsb::native<setUniformArray<T, n, &Self::name, JSB_PREFIX #name>>), 3, JSB_FN_ATTRS)

const JSFunctionSpec kMethods[] = {
    JSB_FN("getFragmentShaderLog", jsb::Method, JSB_PREFIX "fragmentShaderLog", &Self::fragmentShaderLog),
    JSB_METHOD(addAttribute),
    JSB_UNIFORM_ARRAY(setUniformLocationWithMatrix4fv, GLfloat, 16),
    JSB_METHOD(getUniformLocationForName),
    JSB_METHOD(use),
    JSB_FN("getVertexShaderLog", jsb::Method, JSB_PREFIX "vertexShaderLog", &Self::vertexShaderLog),
    JSB_FN("initWithString", jsb::Method, JSB_PREFIX "initWithVertexShaderByteArray",
           &Self::initWithVertexShaderByteArray),
    JSB_FN("init", jsb::Method, JSB_PREFIX "initWithVertexShaderFilename", &Self::initWithVertexShaderFilename),
    JSB_METHOD(setUniformsForBuiltins),
    JSB_METHOD(setUniformLocationWith3i),
    JSB_UNIFORM_ARRAY(setUniformLocationWith3iv, GLint, 3),
    JSB_METHOD(updateUniforms),
    JSB_UNIFORM_ARRAY(setUniformLocationWith4iv, GLint, 4),
    JSB_METHOD(link),
    JSB_UNIFORM_ARRAY(setUniformLocationWith2iv, GLint, 2),
    JSB_METHOD(reset),
    JSB_METHOD(setUniformLocationWith4i),
    JSB_FN("setUniformLocationI32", jsb::Method, JSB_PREFIX "setUniformLocationWith1i",
           &Self::setUniformLocationWith1i),
    JSB_METHOD(setUniformLocationWith2i),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_UNIFORM_ARRAY
#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::GLProgram, GLProgram, {
    .name = "GLProgram",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
