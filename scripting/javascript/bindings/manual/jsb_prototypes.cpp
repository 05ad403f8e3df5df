// The hand-written methods on engine prototypes where the class tables give none or one of another
// shape: reference counting from scripts, positions as one point or two numbers, tile flags and
// tile arrays, texture parameters, menu alignment over any number of counts, polygons from point
// arrays, blend functions, clones, camera vectors, shader uniforms, the shader-program creates and
// the constructor of the Set prototype.
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "scripting/javascript/bindings/manual/jsb_manual.h"
#include "tessera/actions/Action.h"
#include "tessera/base/Array.h"
#include "tessera/base/BlendFunc.h"
#include "tessera/base/Set.h"
#include "tessera/config/Camera.h"
#include "tessera/draw/DrawNode.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/menus/Menu.h"
#include "tessera/particles/ParticleBatchNode.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/scene/Node.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/textures/AtlasNode.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/tilemap/TMXLayer.h"

namespace jsb::manual::prototypes {

namespace {

// Used by the reference-count methods and setRunning; the other methods here fail with
// kInvalidNative, so a script sees a different message text depending on which method it called on
// a dead object.
constexpr const char* kInvalidNativeStop = "Invalid Native Object.";

// The path for strings, objects, undefined and the like. ToNumber may run a script's valueOf and
// may throw; false then means the exception is already pending, and *out is left as it was.
bool toFloatSlow(JSContext* cx, JS::HandleValue value, float* out) {
    double d = 0;
    if (!JS::ToNumber(cx, value, &d)) {
        return false;
    }
    *out = static_cast<float>(d);
    return true;
}

// Numbers convert inline and straight to float (an int32 rounds once, as through a double),
// without a round trip of the double through memory; anything else goes through ToNumber.
[[gnu::always_inline]] inline bool toFloat(JSContext* cx, JS::HandleValue value, float* out) {
    // An integer beyond 24 bits loses its low bits in this cast: 16777217 becomes 16777216, the
    // same result a detour through double gives.
    if (value.isInt32()) {
        *out = static_cast<float>(value.toInt32());
        return true;
    }
    if (value.isDouble()) {
        *out = static_cast<float>(value.toDouble());
        return true;
    }
    // Only values that are neither int32 nor double get here, so a call with plain numbers cannot
    // run script code or fail.
    return toFloatSlow(cx, value, out);
}

}  // namespace

// The reference count works on any engine object, initialised or not.
bool retain(JSContext* cx, const JS::CallArgs& args) {
    // The proxy is fetched rather than just the native, because the count of the script's own
    // references is kept on the proxy. retain() raises that count and release() lowers it.
    js_proxy* proxy = detail::this_proxy(cx, args);
    auto* object = js_proxy_native_as<tessera::Object>(proxy);
    if (object == nullptr) {
        return fail(cx, kInvalidNativeStop);
    }
    // Both counts move together: one reference on the engine object, one in script_retains. A
    // retain that skipped the second would make the matching release() fail.
    object->retain();
    ++proxy->script_retains;
    args.rval().setUndefined();
    return true;
}

// A release the script did not retain for would take a reference the engine holds (the pool's,
// a parent's, the action manager's) and free the native under it: refused.
bool release(JSContext* cx, const JS::CallArgs& args) {
    js_proxy* proxy = detail::this_proxy(cx, args);
    auto* object = js_proxy_native_as<tessera::Object>(proxy);
    if (object == nullptr) {
        return fail(cx, kInvalidNativeStop);
    }
    // Example: after one retain() the count is 1, so the first release() passes and lowers it to
    // 0, and a second one stops here without touching the engine's count.
    if (proxy->script_retains == 0) {
        return fail(cx, "release without a retain of the script's own");
    }
    // The script's count goes down first because the release below may drop the last reference and
    // delete the object; neither the proxy nor the object is used after it.
    --proxy->script_retains;
    object->release();
    args.rval().setUndefined();
    return true;
}

// Enters the node by calling its onEnter directly, with no scene change around it. Arguments are
// ignored.
bool setRunning(JSContext* cx, const JS::CallArgs& args) {
    auto* node = this_native<tessera::Node>(cx, args);
    if (node == nullptr) {
        return fail(cx, kInvalidNativeStop);
    }
    node->onEnter();
    args.rval().setUndefined();
    return true;
}

// The enter, exit and transition handling and init of a plain node run natively and reach
// scripts through the host's node events; a script's call of them does nothing but succeed.
bool doNothing(JSContext*, const JS::CallArgs& args) {
    // Neither `this` nor the arguments are looked at, so the call succeeds on an object with no
    // native behind it too, and the script gets true back.
    args.rval().setBoolean(true);
    return true;
}

namespace {

// The point written as one 8-byte value. Written as two 4-byte floats, the engine's one 8-byte
// read of it could not be forwarded from those stores and would wait until both had retired. The
// two floats are paired in a vector register, not through integer ones.
tessera::Point pointOf(float x, float y) {
    using Pair = float __attribute__((vector_size(8)));
    // bit_cast compiles only if Point is trivially copyable and exactly as large as this pair, so
    // a field added to Point stops the build here instead of corrupting positions. x goes in the
    // first lane and y in the second.
    const Pair pair = {x, y};
    return std::bit_cast<tessera::Point>(pair);
}

// Shared body of the two setPosition methods. T decides both the type `this` is looked up as and
// the class whose setPosition is called; `name` only serves the error report.
template <class T>
bool setPositionOf(JSContext* cx, const JS::CallArgs& args, const char* name) {
    T* node = this_native<T>(cx, args);
    if (node == nullptr) {
        return fail(cx, kInvalidNative);
    }
    tessera::Point point;
    // The form is chosen by the argument count alone: setPosition(3, 4) takes the two numbers,
    // setPosition(p) reads one point object, and zero or three arguments fail with a count error
    // that names 1 as the expected number.
    if (args.length() == 2) {
        float x = 0, y = 0;
        // x is converted before y, and a failure of either leaves the node where it was, since the
        // position is set only once the whole point is known.
        if (!toFloat(cx, args[0], &x) || !toFloat(cx, args[1], &y)) {
            return JSB_MANUAL_FAIL(cx, name, kErrorProcessing);
        }
        point = pointOf(x, y);
    } else if (args.length() == 1) {
        if (!jsval_to_ccpoint(cx, args[0], &point)) {
            return JSB_MANUAL_FAIL(cx, name, kErrorProcessing);
        }
    } else {
        return fail_count(cx, args.length(), 1);
    }
    node->setPosition(point);
    args.rval().setUndefined();
    return true;
}

}  // namespace

namespace {

// Has the CallArgs shape that jsb::native takes as a template argument; nodeSetPosition below is
// the entry with the engine's raw native signature.
bool nodeSetPositionBody(JSContext* cx, const JS::CallArgs& args) {
    return setPositionOf<tessera::Node>(cx, args, "js_tessera_CCNode_setPosition");
}

// The sprite counterpart: the same argument handling, but setPosition is called through Sprite
// rather than Node.
bool spriteSetPositionBody(JSContext* cx, const JS::CallArgs& args) {
    return setPositionOf<tessera::Sprite>(cx, args, "js_tessera_CCSprite_setPosition");
}

}  // namespace

// Unlike the CallArgs methods in this namespace, the two setPosition entries have the signature
// SpiderMonkey calls directly. The body is bound at compile time, so no function pointer has to be
// looked up on the way to it.
bool nodeSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsb::native<nodeSetPositionBody>(cx, argc, vp);
}

// Kept apart from nodeSetPosition so that a call on a sprite goes through the Sprite
// instantiation.
bool spriteSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsb::native<spriteSetPositionBody>(cx, argc, vp);
}

// Takes one cell as a point and returns the flags that getTileGIDAt writes through its second
// parameter. The tile id which that call returns is dropped.
bool getTileFlagsAt(JSContext* cx, const JS::CallArgs& args) {
    auto* layer = this_native<tessera::TMXLayer>(cx, args);
    if (layer == nullptr) {
        return fail(cx, kInvalidNative);
    }
    if (args.length() != 1) {
        return fail_count(cx, args.length(), 1);
    }
    tessera::Point cell;
    if (!jsval_to_ccpoint(cx, args[0], &cell)) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCTMXLayer_getTileFlagsAt", kErrorProcessing);
    }
    // A cell outside the layer has no flags.
    unsigned int flags = 0;
    layer->getTileGIDAt(cell, &flags);
    // The unsigned overload matters: a value above 2147483647 does not fit a script int32 and is
    // stored as a double, so a set top bit does not turn the result negative.
    args.rval().setNumber(static_cast<uint32_t>(flags));
    return true;
}

// Returns a copy of the layer's tile ids as a Uint32Array, so writes a script makes to the array
// do not reach the layer.
bool getTiles(JSContext* cx, const JS::CallArgs& args) {
    auto* layer = this_native<tessera::TMXLayer>(cx, args);
    if (layer == nullptr) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCTMXLayer_getTiles", kInvalidNative);
    }
    if (args.length() != 0) {
        return fail_count(cx, args.length(), 0);
    }
    // The count is the smaller of the layer's area and the tiles really held: a 20 by 15 layer
    // with 300 stored tiles gives 300 elements, and with none stored it gives 0. The copy
    // therefore never reads past the vector.
    const tessera::Size& size = layer->getLayerSize();
    const std::vector<std::uint32_t>& tiles = layer->getTiles();
    // After releaseMap the layer keeps no tiles: an empty array.
    const size_t count = std::min(static_cast<size_t>(size.width * size.height), tiles.size());
    // Rooted, because the array must survive until it is stored in the return value.
    JS::RootedObject array(cx, JS_NewUint32Array(cx, count));
    if (!array) {
        return fail(cx, "Can't allocate enough memory.");
    }
    {
        // The data pointer of a typed array is valid only while no collection can move the array.
        // The inner scope ends that promise right after the copy, before anything else is done
        // with the engine.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::copy_n(tiles.begin(), count, JS_GetUint32ArrayData(array, &shared, nogc));
    }
    args.rval().setObject(*array);
    return true;
}

// Takes four unsigned numbers and passes them on in the order given, as the four fields of the
// texture's parameter struct.
bool setTexParameters(JSContext* cx, const JS::CallArgs& args) {
    auto* texture = this_native<tessera::Texture2D>(cx, args);
    if (texture == nullptr) {
        return fail(cx, kInvalidNative);
    }
    if (args.length() != 4) {
        return fail_count(cx, args.length(), 4);
    }
    uint32_t values[4] = {};
    // The four values are converted before the texture is touched, so a bad third argument does
    // not leave it with half of the new parameters.
    for (unsigned i = 0; i < 4; ++i) {
        if (!jsval_to_uint32(cx, args[i], &values[i])) {
            return JSB_MANUAL_FAIL(cx, "js_tessera_CCTexture2D_setTexParameters", kErrorProcessing);
        }
    }
    texture->setTexParameters({values[0], values[1], values[2], values[3]});
    args.rval().setUndefined();
    return true;
}

namespace {

// Shared body of the two alignment methods; inRows picks the menu call and the error text. Each
// argument is one count, so alignItemsInRows(2, 3) hands the menu an array of two counts.
bool alignItems(JSContext* cx, const JS::CallArgs& args, bool inRows) {
    auto* menu = this_native<tessera::Menu>(cx, args);
    if (menu == nullptr) {
        return fail(cx, kInvalidNative);
    }
    tessera::Array* counts = nullptr;
    // The arguments are gathered into one engine array whatever their number. A null array is
    // treated as a failure even if the conversion reported success, so the menu is never given a
    // null list.
    if (!jsvals_variadic_to_ccarray(cx, args.array(), static_cast<int>(args.length()), &counts) || counts == nullptr) {
        return fail(cx, inRows ? "Error in js_tessera_CCMenu_alignItemsInRows"
                               : "Error in js_tessera_CCMenu_alignItemsInColumns");
    }
    if (inRows) {
        menu->alignItemsInRows(counts);
    } else {
        menu->alignItemsInColumns(counts);
    }
    args.rval().setUndefined();
    return true;
}

}  // namespace

// The script-facing form for rows; the counts are read by alignItems.
bool alignItemsInRows(JSContext* cx, const JS::CallArgs& args) {
    return alignItems(cx, args, true);
}

// The script-facing form for columns; it differs from the row form only in the flag.
bool alignItemsInColumns(JSContext* cx, const JS::CallArgs& args) {
    return alignItems(cx, args, false);
}

// Arguments are the vertex array, fill colour, border width and border colour. Everything is
// converted into native values first, and the node draws only after the last vertex has been read.
bool drawPoly(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCDrawNode_drawPolygon";
    auto* node = this_native<tessera::DrawNode>(cx, args);
    if (node == nullptr) {
        return fail(cx, kInvalidNative);
    }
    if (args.length() != 4) {
        return fail_count(cx, args.length(), 4);
    }
    bool isArray = false;
    // The isObject test comes first because IsArrayObject can itself fail; a failure there and a
    // plain object that is not an array both end in the same error.
    if (!args[0].isObject() || !JS::IsArrayObject(cx, args[0], &isArray) || !isArray) {
        return JSB_MANUAL_FAIL(cx, kName, "Vertex should be anArray object");
    }
    tessera::Color4F fill, border;
    float width = 0;
    // The colours and the width are converted before the array's length is read. A valueOf run by
    // the width conversion may change the array, and the length taken afterwards still sees that
    // change.
    if (!jsval_to_cccolor4f(cx, args[1], &fill) || !toFloat(cx, args[2], &width) ||
        !jsval_to_cccolor4f(cx, args[3], &border)) {
        return JSB_MANUAL_FAIL(cx, kName, "Error parsing arguments");
    }
    JS::RootedObject vertices(cx, &args[0].toObject());
    uint32_t length = 0;
    // A failure here has already left its exception pending, so false is returned with no further
    // message.
    if (!JS::GetArrayLength(cx, vertices, &length)) {
        return false;
    }
    std::vector<tessera::Point> points;
    // Only a starting capacity: push_back below grows the vector if the array is longer than what
    // was reserved, so the reserve has no effect on the result.
    points.reserve(jsb::detail::first_reserve(length));
    // One rooted slot is reused for each element, as converting a point may run script getters and
    // a collection in between.
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!jsb::detail::array_element(cx, vertices, i, &element)) {
            // With no exception pending, the element was a hole rather than a failed read, so a
            // general error is raised. Otherwise the message names the failed element read.
            if (!JS_IsExceptionPending(cx)) {
                return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);  // a sparse array
            }
            return JSB_MANUAL_FAIL(cx, kName, "JS_GetElement fails.");
        }
        tessera::Point point;
        if (!jsval_to_ccpoint(cx, element, &point)) {
            return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
        }
        // One point is added per index and each failure returns, so after the loop the vector
        // holds exactly `length` points, which is what makes `length` the right count for
        // drawPolygon.
        points.push_back(point);
    }
    node->drawPolygon(points.data(), length, fill, width, border);
    args.rval().setUndefined();
    return true;
}

namespace {

// Shared body of the setBlendFunc methods below. Each is a separate instantiation because these
// classes are each looked up and called through their own type.
template <class T>
bool setBlendFuncOf(JSContext* cx, const JS::CallArgs& args) {
    T* node = this_native<T>(cx, args);
    if (node == nullptr) {
        return fail(cx, kInvalidNative);
    }
    if (args.length() != 2) {
        return fail_count(cx, args.length(), 2);
    }
    // The factors are read as signed integers and cast to the unsigned fields of BlendFunc, source
    // first. The cast keeps the bits, so 770 stays 770.
    int32_t source = 0, destination = 0;
    if (!jsval_to_int32(cx, args[0], &source) || !jsval_to_int32(cx, args[1], &destination)) {
        return false;
    }
    node->setBlendFunc(tessera::BlendFunc{static_cast<unsigned int>(source), static_cast<unsigned int>(destination)});
    args.rval().setUndefined();
    return true;
}

}  // namespace

// This wrapper and the ones after it differ only in the native class; a class that gains a blend
// function needs one more of them and no change to the template.
bool spriteSetBlendFunc(JSContext* cx, const JS::CallArgs& args) {
    return setBlendFuncOf<tessera::Sprite>(cx, args);
}
bool spriteBatchNodeSetBlendFunc(JSContext* cx, const JS::CallArgs& args) {
    return setBlendFuncOf<tessera::SpriteBatchNode>(cx, args);
}
bool atlasNodeSetBlendFunc(JSContext* cx, const JS::CallArgs& args) {
    return setBlendFuncOf<tessera::AtlasNode>(cx, args);
}
bool particleBatchNodeSetBlendFunc(JSContext* cx, const JS::CallArgs& args) {
    return setBlendFuncOf<tessera::ParticleBatchNode>(cx, args);
}
bool layerColorSetBlendFunc(JSContext* cx, const JS::CallArgs& args) {
    return setBlendFuncOf<tessera::LayerColor>(cx, args);
}
bool particleSystemSetBlendFunc(JSContext* cx, const JS::CallArgs& args) {
    return setBlendFuncOf<tessera::ParticleSystem>(cx, args);
}
bool drawNodeSetBlendFunc(JSContext* cx, const JS::CallArgs& args) {
    return setBlendFuncOf<tessera::DrawNode>(cx, args);
}

namespace {

// Shared body of the two clone methods. T must have a clone() whose result converts to an Object
// pointer; the argument count is checked before the native is looked up.
template <class T>
bool cloneOf(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 0) {
        return fail(cx, "wrong number of arguments");
    }
    T* native = this_native<T>(cx, args);
    if (native == nullptr) {
        return fail(cx, kInvalidNative);
    }
    // The clone's own class is found through its run-time type.
    js_proxy* proxy = js_get_or_create_proxy<tessera::Object>(cx, native->clone());
    if (proxy == nullptr) {
        return fail(cx, "wrong number of arguments");
    }
    // The script receives the proxy's own script object, so the clone is seen through the same
    // object on later lookups of its proxy.
    args.rval().setObject(*proxy->script_object);
    return true;
}

}  // namespace

// T is the base class Action, while the script object that comes back is of the clone's actual
// class.
bool actionClone(JSContext* cx, const JS::CallArgs& args) {
    return cloneOf<tessera::Action>(cx, args);
}

bool animationClone(JSContext* cx, const JS::CallArgs& args) {
    return cloneOf<tessera::Animation>(cx, args);
}

namespace {

using CameraGetter = void (tessera::Camera::*)(float*, float*, float*) const;

// Shared body of the three camera getters. The getter arrives as a member pointer and fills three
// floats, which are returned as a plain object with x, y and z.
bool cameraVector(JSContext* cx, const JS::CallArgs& args, CameraGetter getter, const char* name) {
    auto* camera = this_native<tessera::Camera>(cx, args);
    if (camera == nullptr) {
        return JSB_MANUAL_FAIL(cx, name, kInvalidNative);
    }
    if (args.length() != 0) {
        return fail_count(cx, args.length(), 0);
    }
    float xyz[3] = {};
    (camera->*getter)(&xyz[0], &xyz[1], &xyz[2]);
    // Null is set first as the answer for the early returns below: if the object or one of its
    // properties cannot be made, the script gets null and no exception.
    args.rval().setNull();
    JS::RootedObject vector(cx, JS_NewPlainObject(cx));
    if (!vector) {
        // The method returns success here, and a native must not do that with an exception still
        // pending, so it is cleared first.
        JS_ClearPendingException(cx);
        return true;
    }
    static const char* const names[] = {"x", "y", "z"};
    JS::RootedValue value(cx);
    for (int i = 0; i < 3; ++i) {
        value.setNumber(static_cast<double>(xyz[i]));
        // The properties can be enumerated and written but not deleted. The object is a snapshot:
        // changing its x does not move the camera.
        if (!JS_DefineProperty(cx, vector, names[i], value, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            JS_ClearPendingException(cx);
            return true;
        }
    }
    // Replaces the null only once all three properties are in place, so a script never sees a
    // vector with some of them missing.
    args.rval().setObject(*vector);
    return true;
}

}  // namespace

bool getCenter(JSContext* cx, const JS::CallArgs& args) {
    return cameraVector(cx, args, &tessera::Camera::getCenterXYZ, "js_tessera_CCCamera_getCenterXYZ");
}
bool getUp(JSContext* cx, const JS::CallArgs& args) {
    return cameraVector(cx, args, &tessera::Camera::getUpXYZ, "js_tessera_CCCamera_getUpXYZ");
}
bool getEye(JSContext* cx, const JS::CallArgs& args) {
    return cameraVector(cx, args, &tessera::Camera::getEyeXYZ, "js_tessera_CCCamera_getEyeXYZ");
}

// Picks the uniform call from the argument count: the first argument is the location and the one
// to four that follow are the components. With (5, 0.5, 1), argc is 3, f becomes {0.5, 1, 0, 0}
// and the 2f form is called with location 5.
bool setUniformLocationF32(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCGLProgram_setUniformLocationWith4f";
    auto* program = this_native<tessera::GLProgram>(cx, args);
    if (program == nullptr) {
        return JSB_MANUAL_FAIL(cx, kName, kInvalidNative);
    }
    // Set before the count check, since a call with fewer than two or more than five arguments is
    // ignored quietly and returns undefined.
    args.rval().setUndefined();
    const unsigned argc = args.length();
    if (argc < 2 || argc > 5) {
        return true;
    }
    int32_t location = 0;
    float f[4] = {};
    if (!jsval_to_int32(cx, args[0], &location)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    // The index is shifted by one because argument 0 is the location. The bound of five on argc
    // keeps i - 1 within the four floats.
    for (unsigned i = 1; i < argc; ++i) {
        if (!toFloat(cx, args[i], &f[i - 1])) {
            return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
        }
    }
    switch (argc) {
        case 2: program->setUniformLocationWith1f(location, f[0]); break;
        case 3: program->setUniformLocationWith2f(location, f[0], f[1]); break;
        case 4: program->setUniformLocationWith3f(location, f[0], f[1], f[2]); break;
        // Reached only with five arguments, as the other counts were turned away above.
        default: program->setUniformLocationWith4f(location, f[0], f[1], f[2], f[3]); break;
    }
    return true;
}

bool getProgram(JSContext* cx, const JS::CallArgs& args) {
    auto* program = this_native<tessera::GLProgram>(cx, args);
    if (program == nullptr) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCGLProgram_getProgram", kInvalidNative);
    }
    if (args.length() != 0) {
        return fail_count(cx, args.length(), 0);
    }
    // The program's number is returned as an unsigned value, so a script can pass it on without a
    // change of sign.
    args.rval().setNumber(static_cast<uint32_t>(program->getProgram()));
    return true;
}

namespace {

// Shared body of the two creates. fromFiles decides whether the strings are file names or shader
// sources and also who owns the program. From sources script_retains starts at 1, so release()
// accepts one call without an earlier retain(); after one retain() it accepts two.
bool programCreate(JSContext* cx, const JS::CallArgs& args, bool fromFiles) {
    if (args.length() != 2) {
        return fail_count(cx, args.length(), 2);
    }
    std::string first, second;
    if (!jsval_to_std_string(cx, args[0], &first)) {
        // A string that cannot be converted counts as empty instead of failing the create. The
        // exception has to be cleared, or it would still be pending during the calls that follow.
        JS_ClearPendingException(cx);
        first.clear();
    }
    if (!jsval_to_std_string(cx, args[1], &second)) {
        JS_ClearPendingException(cx);
        second.clear();
    }
    auto* program = new tessera::GLProgram();
    if (fromFiles) {
        // From files the program lives with the frame's pool; from sources it keeps its first
        // reference, which the script lets go of with release().
        program->autorelease();
        program->initWithVertexShaderFilename(first.c_str(), second.c_str());
    } else {
        program->initWithVertexShaderByteArray(first.c_str(), second.c_str());
    }
    js_proxy* proxy = js_get_or_create_proxy<tessera::GLProgram>(cx, program);
    // That first reference is the script's to give back.
    if (proxy != nullptr && !fromFiles) proxy->script_retains = 1;
    // Hands over the proxy's script object as the result; a null proxy is left for proxy_value to
    // deal with.
    return detail::proxy_value(cx, proxy, args.rval());
}

}  // namespace

// The arguments are the vertex and then the fragment file name. A script that wants the program
// beyond the current frame must hold a reference, for example through retain().
bool glProgramCreate(JSContext* cx, const JS::CallArgs& args) {
    return programCreate(cx, args, true);
}

// The arguments are the vertex and then the fragment source text. The script owns the first
// reference and has to balance it with release().
bool glProgramCreateWithString(JSContext* cx, const JS::CallArgs& args) {
    return programCreate(cx, args, false);
}

// The count is checked before the set is created, so a call with arguments fails without
// allocating one.
bool setConstructor(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 0) {
        return fail(cx, "Error in js_tessera_CCSet_constructor");
    }
    return return_native(cx, args, tessera::Set::create());
}

}  // namespace jsb::manual::prototypes
