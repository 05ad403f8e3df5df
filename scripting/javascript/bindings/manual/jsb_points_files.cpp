// Point arithmetic on plain {x, y} objects in 32-bit floats, the script door to the GL state
// cache's vertex attributes, and the file utilities' string lists, file contents and property-list
// dictionaries.
#include <js/Array.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/manual/jsb_manual.h"
#include "tessera/base/Dictionary.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace jsb::manual {

namespace points {

namespace {

using tessera::Point;

// The two overloads let pointFunction return either kind of result, chosen by what the operation
// yields. The float is widened, not recomputed, so scripts see 32-bit rounding: 0.1f reads as
// 0.10000000149011612. Canonicalizing matters because a NaN with arbitrary bits could be misread
// as another kind of script value.
bool number(JSContext*, float value, JS::MutableHandleValue out) {
    out.set(JS::CanonicalizedDoubleValue(static_cast<double>(value)));
    return true;
}
bool number(JSContext* cx, const Point& value, JS::MutableHandleValue out) {
    return Conv<Point>::to(cx, value, out);
}

// A point function of N point arguments: the count, then every conversion, then the result.
template <unsigned N, Name Native, auto Op>
bool pointFunction(JSContext* cx, const JS::CallArgs& args) {
    // The count must match exactly; a surplus argument is an error too, not ignored.
    if (args.length() != N) {
        return fail_count(cx, args.length(), N);
    }
    std::array<Point, N> p{};
    for (unsigned i = 0; i < N; ++i) {
        // All points are converted before the operation runs, and the first failure ends the call
        // under the native's own name, which is carried as a template argument.
        if (!jsval_to_ccpoint(cx, args[i], &p[i])) {
            return JSB_MANUAL_FAIL(cx, Native.text, kErrorProcessing);
        }
    }
    return number(cx, Op(p), args.rval());
}

using P1 = std::array<Point, 1>;
using P2 = std::array<Point, 2>;
using P3 = std::array<Point, 3>;

float dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y;
}
float lengthSQ(const Point& a) {
    return dot(a, a);
}
// The two bounds may come in either order. std::clamp requires low <= high, so they are sorted
// first: clampAxis(7, 5, 2) clamps to the range 2 to 5 and gives 5.
float clampAxis(float v, float a, float b) {
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

bool pAdd(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpAdd", [](const P2& p) { return Point(p[0].x + p[1].x, p[0].y + p[1].y); }>(cx, args);
}
bool pSub(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpSub", [](const P2& p) { return Point(p[0].x - p[1].x, p[0].y - p[1].y); }>(cx, args);
}
bool pNeg(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<1, "js_tessera_ccpNeg", [](const P1& p) { return Point(-p[0].x, -p[0].y); }>(cx, args);
}
bool pMidpoint(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpMidpoint", [](const P2& p) {
        return Point((p[0].x + p[1].x) * 0.5f, (p[0].y + p[1].y) * 0.5f);
    }>(cx, args);
}
bool pDot(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpDot", [](const P2& p) { return dot(p[0], p[1]); }>(cx, args);
}
// The result is a signed number, not a point: (1, 0) with (0, 1) gives 1, and swapping the two
// gives -1.
bool pCross(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpCross", [](const P2& p) { return p[0].x * p[1].y - p[0].y * p[1].x; }>(cx, args);
}
// A quarter turn counter-clockwise with y pointing up: (3, 4) becomes (-4, 3).
bool pPerp(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<1, "js_tessera_ccpPerp", [](const P1& p) { return Point(-p[0].y, p[0].x); }>(cx, args);
}
// The opposite quarter turn: (3, 4) becomes (4, -3).
bool pRPerp(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<1, "js_tessera_ccpRPerp", [](const P1& p) { return Point(p[0].y, -p[0].x); }>(cx, args);
}
bool pProject(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpProject", [](const P2& p) {
        // Projects the first point on the direction of the second. Dividing by the squared length
        // makes the second point's own length irrelevant: (3, 4) on (2, 0) gives a scale of 6 / 4
        // = 1.5 and the point (3, 0).
        const float scale = dot(p[0], p[1]) / lengthSQ(p[1]);
        return Point(p[1].x * scale, p[1].y * scale);
    }>(cx, args);
}
bool pRotate(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpRotate", [](const P2& p) {
        // This is a complex multiplication: the angles add and the lengths multiply. (1, 2) with
        // (0, 1) gives (-2, 1), a quarter turn. The second point must have length 1 for the result
        // to keep the first one's length.
        return Point(p[0].x * p[1].x - p[0].y * p[1].y, p[0].x * p[1].y + p[0].y * p[1].x);
    }>(cx, args);
}
bool pNormalize(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<1, "js_tessera_ccpNormalize", [](const P1& p) {
        const float length = std::sqrt(lengthSQ(p[0]));
        // A zero vector has no direction, so (1, 0) is returned instead of dividing by zero.
        // Otherwise (3, 4) has length 5 and gives (0.6, 0.8).
        return length == 0 ? Point(1, 0) : Point(p[0].x / length, p[0].y / length);
    }>(cx, args);
}
bool pClamp(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<3, "js_tessera_ccpClamp", [](const P3& p) {
        // The second and third points are opposite corners of a rectangle. Each axis sorts its own
        // bounds, so any pair of opposite corners works.
        return Point(clampAxis(p[0].x, p[1].x, p[2].x), clampAxis(p[0].y, p[1].y, p[2].y));
    }>(cx, args);
}
bool pLengthSQ(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<1, "js_tessera_ccpLengthSQ", [](const P1& p) { return lengthSQ(p[0]); }>(cx, args);
}
bool pLength(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<1, "js_tessera_ccpLength", [](const P1& p) { return std::sqrt(lengthSQ(p[0])); }>(cx, args);
}
bool pDistanceSQ(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpDistanceSQ", [](const P2& p) {
        // Leaves out the square root, which is enough for comparing distances: (1, 1) and (4, 5)
        // give 9 + 16 = 25, where pDistance gives 5.
        return lengthSQ(Point(p[0].x - p[1].x, p[0].y - p[1].y));
    }>(cx, args);
}
bool pDistance(JSContext* cx, const JS::CallArgs& args) {
    return pointFunction<2, "js_tessera_ccpDistance", [](const P2& p) {
        return std::sqrt(lengthSQ(Point(p[0].x - p[1].x, p[0].y - p[1].y)));
    }>(cx, args);
}

// Written out because pointFunction converts every argument as a point, while the second one here
// is a number.
bool pMult(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_ccpMult";
    if (args.length() != 2) {
        return fail_count(cx, args.length(), 2);
    }
    Point p;
    double s = 0;
    if (!jsval_to_ccpoint(cx, args[0], &p) || !JS::ToNumber(cx, args[1], &s)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    // The factor is narrowed before the multiplication so that the products are computed in 32-bit
    // floats, like those of the other point functions.
    const float scale = static_cast<float>(s);
    return number(cx, Point(p.x * scale, p.y * scale), args.rval());
}

bool glEnableVertexAttribs(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 1) {
        return fail_count(cx, args.length(), 1);
    }
    uint32_t flags = 0;
    if (!jsval_to_uint32(cx, args[0], &flags)) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_ccGLEnableVertexAttribs", kErrorProcessing);
    }
    // Goes through the engine's state cache and not straight to GL, so the cache's record of the
    // enabled attributes stays in step with what scripts ask for.
    tessera::ccGLEnableVertexAttribs(flags);
    // The result is null, not undefined, so a script comparing strictly can tell them apart.
    args.rval().setNull();
    return true;
}

}  // namespace points

namespace files {

namespace {

using tessera::FileUtils;

// The native of `this` and the count; false after the report.
FileUtils* fileUtils(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* name) {
    // The receiver is checked before the count, so a call on a wrong object reports that first.
    // Either failure has raised its error by the time null comes back, and callers only need to
    // return false.
    auto* utils = this_native<FileUtils>(cx, args);
    if (utils == nullptr) {
        JSB_MANUAL_FAIL(cx, name, kInvalidNative);
        return nullptr;
    }
    if (args.length() != count) {
        fail_count(cx, args.length(), count);
        return nullptr;
    }
    return utils;
}

// A script array's strings, in order; other elements (and unreadable ones) are skipped.
bool jsval_to_string_vector(JSContext* cx, JS::HandleValue value, std::vector<std::string>* out) {
    // Null and undefined throw here. Other primitives are boxed into an object and are then turned
    // away by the array test below.
    JS::RootedObject object(cx, JS::ToObject(cx, value));
    if (!object) {
        return JSB_MANUAL_FAIL(cx, "jsval_to_string_vector", "Error converting value to object");
    }
    bool isArray = false;
    if (!JS::IsArrayObject(cx, object, &isArray) || !isArray) {
        return JSB_MANUAL_FAIL(cx, "jsval_to_string_vector", "Object must be an array");
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, object, &length)) {
        return false;
    }
    // Strings are gathered in a local and moved out at the end, so a failure halfway leaves the
    // caller's list unchanged.
    std::vector<std::string> strings;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!jsb::detail::array_element(cx, object, i, &element)) {
            if (!JS_IsExceptionPending(cx)) {
                // A length the array does not hold.
                return JSB_MANUAL_FAIL(cx, "jsval_to_string_vector", "Error processing arguments");
            }
            // An element whose read threw, for instance from a getter, is skipped and its
            // exception dropped; left pending, it would spoil the calls that follow.
            JS_ClearPendingException(cx);
            continue;
        }
        JSStringWrapper text(element, cx);
        // The type test keeps other values out instead of turning them into text: ["a", 3, "b"]
        // yields "a" and "b", so positions in the result may differ from those in the script
        // array.
        if (element.isString() && text.get() != nullptr) {
            strings.emplace_back(text.get());
        }
    }
    *out = std::move(strings);
    return true;
}

bool stringsToArray(JSContext* cx, const std::vector<std::string>& strings, JS::MutableHandleValue out) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        // Trouble while building the result is not passed on as an error. Without an array the
        // script gets null, and when an element cannot be set it gets the strings stored up to
        // that point.
        JS_ClearPendingException(cx);
        out.setNull();
        return true;
    }
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < strings.size(); ++i) {
        // The new string goes straight into a rooted value, since setting the element may allocate
        // and trigger a collection.
        element = c_string_to_jsval(cx, strings[i].c_str(), static_cast<int>(strings[i].size()));
        if (!JS_SetElement(cx, array, i, element)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    out.setObject(*array);
    return true;
}

using ListSetter = void (FileUtils::*)(const std::vector<std::string>&);
using ListGetter = const std::vector<std::string>& (FileUtils::*)();

bool setList(JSContext* cx, const JS::CallArgs& args, ListSetter setter, const char* name) {
    FileUtils* utils = fileUtils(cx, args, 1, name);
    if (utils == nullptr) {
        return false;
    }
    std::vector<std::string> list;
    // The converter has already reported the cause. This second report logs the name of the native
    // the script called and leaves the pending exception in place. The setter runs only with a
    // completely read list.
    if (!jsval_to_string_vector(cx, args[0], &list)) {
        return JSB_MANUAL_FAIL(cx, name, kErrorProcessing);
    }
    (utils->*setter)(list);
    args.rval().setUndefined();
    return true;
}

bool getList(JSContext* cx, const JS::CallArgs& args, ListGetter getter, const char* name) {
    FileUtils* utils = fileUtils(cx, args, 0, name);
    if (utils == nullptr) {
        return false;
    }
    // The getter returns a reference to the file utilities' own vector. Copying it gives the array
    // building a snapshot that later changes to the paths cannot disturb.
    const std::vector<std::string> list = (utils->*getter)();
    return stringsToArray(cx, list, args.rval());
}

// The whole file as the search paths find it, handed to `use` with its size; false after the
// report when there is no data.
template <class Use>
bool withFileData(JSContext* cx, const JS::CallArgs& args, const char* name, Use&& use) {
    FileUtils* utils = fileUtils(cx, args, 1, name);
    if (utils == nullptr) {
        return false;
    }
    std::string file;
    if (!jsval_to_std_string(cx, args[0], &file)) {
        return JSB_MANUAL_FAIL(cx, name, kErrorProcessing);
    }
    unsigned long size = 0;
    unsigned char* data = utils->getFileData(file.c_str(), "rb", &size);
    // The buffer belongs to the caller, so it is owned at once and freed on every path, including
    // the one where a pointer comes back with size zero.
    std::unique_ptr<unsigned char[]> owned(data);
    // An empty file is reported the same way as a missing one, so scripts cannot tell the two
    // apart by the error.
    if (data == nullptr || size == 0) {
        JS_ReportErrorUTF8(cx, "get file(%s) data fails", file.c_str());
        return false;
    }
    // `use` sets the call's result itself. When it returns false the error is raised here, so it
    // must first clear any exception of its own.
    if (!use(data, size)) {
        JS_ReportErrorUTF8(cx, "get file(%s) data fails", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

// The member pointer selects the engine setter or getter for these four natives; the string is
// used only in failure reports.
bool setSearchResolutionsOrder(JSContext* cx, const JS::CallArgs& args) {
    return setList(cx, args, &FileUtils::setSearchResolutionsOrder, "js_tessera_CCFileUtils_setSearchResolutionsOrder");
}
bool setSearchPaths(JSContext* cx, const JS::CallArgs& args) {
    return setList(cx, args, &FileUtils::setSearchPaths, "js_tessera_CCFileUtils_setSearchPaths");
}
bool getSearchPaths(JSContext* cx, const JS::CallArgs& args) {
    return getList(cx, args, &FileUtils::getSearchPaths, "js_tessera_CCFileUtils_getSearchPaths");
}
bool getSearchResolutionsOrder(JSContext* cx, const JS::CallArgs& args) {
    return getList(cx, args, &FileUtils::getSearchResolutionsOrder, "js_tessera_CCFileUtils_getSearchResolutionsOrder");
}

bool getStringFromFile(JSContext* cx, const JS::CallArgs& args) {
    return withFileData(cx, args, "js_tessera_CCFileUtils_getStringFromFile",
                        [&](const unsigned char* data, unsigned long size) {
                            // The value is made inside the callback because the file buffer is
                            // freed as soon as withFileData returns.
                            args.rval().set(c_string_to_jsval(cx, reinterpret_cast<const char*>(data),
                                                              static_cast<int>(size)));
                            return true;
                        });
}

bool getByteArrayFromFile(JSContext* cx, const JS::CallArgs& args) {
    return withFileData(cx, args, "js_tessera_CCFileUtils_getByteArrayFromFile",
                        [&](const unsigned char* data, unsigned long size) {
                            JS::RootedObject array(cx, JS_NewUint8Array(cx, size));
                            if (!array) {
                                // Clears the allocation error so that withFileData can raise its
                                // file message in its place.
                                JS_ClearPendingException(cx);
                                return false;
                            }
                            {
                                // The data pointer leads into the array's storage, which a
                                // collection could move. Nothing inside this block may allocate,
                                // and the pointer is not kept beyond it.
                                JS::AutoCheckCannotGC nogc;
                                bool shared = false;
                                std::copy_n(data, size, JS_GetUint8ArrayData(array, &shared, nogc));
                            }
                            args.rval().setObject(*array);
                            return true;
                        });
}

bool createDictionaryWithContentsOfFile(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_FileUtils_createDictionaryWithContentsOfFile";
    // The native is needed only to check the receiver and the count. The dictionary reads the file
    // by its name, so withFileData and its check for empty data play no part here.
    FileUtils* utils = fileUtils(cx, args, 1, kName);
    if (utils == nullptr) {
        return false;
    }
    std::string file;
    if (!jsval_to_std_string(cx, args[0], &file)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    tessera::Dictionary* dictionary = tessera::Dictionary::createWithContentsOfFile(file.c_str());
    if (dictionary == nullptr) {
        // A file that yields no dictionary gives an empty object instead of an error or null, so
        // scripts can read keys from the result without testing it. The raw pointer needs no root,
        // as nothing allocates before it is stored in the result.
        JSObject* empty = JS_NewPlainObject(cx);
        if (empty == nullptr) {
            return false;
        }
        args.rval().setObject(*empty);
        return true;
    }
    args.rval().set(ccdictionary_to_jsval(cx, dictionary));
    return true;
}

}  // namespace files

}  // namespace jsb::manual
