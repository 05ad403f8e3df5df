// The create functions no class table can express: variable numbers of children or actions, an
// optional disabled image in the middle of the arguments, a script callback attached to a menu
// item, arrays of points, and a script function made into an action. Each builds the native with
// the engine's own creation and returns its script object (null when the engine made nothing).
#include <optional>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/JSCallbackWrapper.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/manual/jsb_manual.h"
#include "tessera/actions/BezierBy.h"
#include "tessera/actions/BezierTo.h"
#include "tessera/actions/CallFuncN.h"
#include "tessera/actions/CardinalSplineBy.h"
#include "tessera/actions/CardinalSplineTo.h"
#include "tessera/actions/CatmullRomBy.h"
#include "tessera/actions/CatmullRomTo.h"
#include "tessera/actions/PointArray.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Spawn.h"
#include "tessera/base/Array.h"
#include "tessera/layers/LayerMultiplex.h"
#include "tessera/menus/Menu.h"
#include "tessera/menus/MenuItem.h"
#include "tessera/menus/MenuItemAtlasFont.h"
#include "tessera/menus/MenuItemFont.h"
#include "tessera/menus/MenuItemImage.h"
#include "tessera/menus/MenuItemLabel.h"
#include "tessera/menus/MenuItemSprite.h"
#include "tessera/menus/MenuItemToggle.h"
#include "tessera/sprites/Animation.h"

namespace jsb::manual::creation {

namespace {

using tessera::Array;
using tessera::Node;

// The natives of every argument as T, in order, into an autoreleased array; false (after the
// plain "Invalid Native Object") when one has none of that class.
template <class T>
bool nativesOf(JSContext* cx, const JS::CallArgs& args, Array** out) {
    // The array is autoreleased, so returning early at a bad argument needs no cleanup. The
    // caller's pointer is written only after every argument has passed, which means a failed call
    // leaves it as it was. With no arguments the result is an empty array, not null, so callers
    // that treat an empty list differently test the count themselves.
    Array* array = Array::createWithCapacity(args.length());
    for (unsigned i = 0; i < args.length(); ++i) {
        T* native = native_of<T>(args[i]);
        if (native == nullptr) {
            return fail(cx, kInvalidNative);
        }
        array->addObject(native);
    }
    *out = array;
    return true;
}

// Text arguments: a string's UTF-8 text, nothing for any other value.
std::optional<std::string> textOf(JSContext* cx, JS::HandleValue value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    std::string text;
    if (!jsval_to_std_string(cx, value, &text)) {
        // A failed conversion counts as no text. Its exception has to go here, because the caller
        // carries on and may report success, and a native must not do that with an exception
        // pending.
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    return text;
}
// The pointer is borrowed from the optional's string, so the optional must outlive the call that
// reads it. Callers therefore keep the text in a named local across the engine's create call. Null
// stands for an argument that was no string.
const char* cText(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// The item's script object with its callback in slot 0 and its `this` in slot 1 (a value left
// undefined leaves its slot as it was).
template <class T>
bool bindMenuItem(JSContext* cx, const JS::CallArgs& args, T* item, JS::HandleValue callback,
                  JS::HandleValue self) {
    // An item the engine did not make is no error: the script gets null and the callback is
    // dropped, as there is no object to keep it on.
    if (item == nullptr) {
        args.rval().setNull();
        return true;
    }
    js_proxy* proxy = js_get_or_create_proxy<T>(cx, item);
    if (proxy == nullptr) {
        // With no pair for the item, the shared helper settles the outcome the same way
        // return_native does, so a throw while making the pair becomes a failed call and not a
        // result.
        return detail::proxy_value(cx, nullptr, args.rval());
    }
    // The object is rooted before the slots are written, since those calls go into the host and a
    // collection there could move or free an object held only by a raw pointer.
    JS::RootedObject object(cx, proxy->script_object);
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!callback.isUndefined()) {
        host->storeReservedSlot(0, object, callback);
    }
    if (!self.isUndefined()) {
        host->storeReservedSlot(1, object, self);
    }
    args.rval().setObject(*object);
    return true;
}

// Gives an optional argument, or undefined when the caller's count test says it was not passed.
// bindMenuItem takes undefined as "leave the slot alone", so absent arguments need no branch of
// their own. The caller must pass a `present` that is true only when `index` is below the argument
// count.
JS::HandleValue argOr(const JS::CallArgs& args, unsigned index, bool present) {
    return present ? args[index] : JS::UndefinedHandleValue;
}

}  // namespace

bool menuCreate(JSContext* cx, const JS::CallArgs& args) {
    Array* items = nullptr;
    // The filter is Node, not MenuItem, so any node passes here. With no arguments the list stays
    // null, which selects the engine's plain create below; one wrong argument fails the whole call
    // before a menu is made.
    if (args.length() > 0 && !nativesOf<Node>(cx, args, &items)) {
        return false;
    }
    return return_native(cx, args, items ? tessera::Menu::createWithArray(items) : tessera::Menu::create());
}

namespace {

// Sequences and spawns take finite-time actions only: a Speed or Follow is refused like an
// object of another class.
template <class T>
bool actionListCreate(JSContext* cx, const JS::CallArgs& args) {
    // Unlike a menu, an empty action list is refused, so T::create is never handed an empty array
    // from here.
    if (args.length() == 0) {
        return fail(cx, "wrong number of arguments");
    }
    Array* actions = nullptr;
    if (!nativesOf<tessera::FiniteTimeAction>(cx, args, &actions)) {
        return false;
    }
    // The explicit template argument fixes the fallback class of the script object as the
    // finite-time action's, whichever T was built. The run-time type is still tried first.
    return return_native<tessera::FiniteTimeAction>(cx, args, T::create(actions));
}

}  // namespace

// Sequence and spawn share the whole path and differ only in the class whose create receives the
// array.
bool sequenceCreate(JSContext* cx, const JS::CallArgs& args) {
    return actionListCreate<tessera::Sequence>(cx, args);
}

bool spawnCreate(JSContext* cx, const JS::CallArgs& args) {
    return actionListCreate<tessera::Spawn>(cx, args);
}

bool menuItemCreate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() == 0) {
        return fail(cx, "wrong number of arguments");
    }
    // The first argument is the callback and goes to slot 0, the second is its `this` and goes to
    // slot 1. Neither is handed to the engine's create, so the item is built bare and the callback
    // lives on its script object alone.
    return bindMenuItem(cx, args, tessera::MenuItem::create(), args[0], argOr(args, 1, args.length() == 2));
}

namespace {

// The sprite and image items share this range: two required images, then up to three optional
// arguments (disabled image, callback, `this`). Both callers read args[0] and args[1] without a
// further check, so this test must come first.
bool countTwoToFive(JSContext* cx, unsigned argc) {
    if (argc < 2 || argc > 5) {
        return fail(cx, "Invalid number of arguments. Expecting: 2 <= args <= 5");
    }
    return true;
}

}  // namespace

bool menuItemSpriteCreate(JSContext* cx, const JS::CallArgs& args) {
    const unsigned argc = args.length();
    if (!countTwoToFive(cx, argc)) {
        return false;
    }
    Node* normal = native_of<Node>(args[0]);
    Node* selected = native_of<Node>(args[1]);
    // Both required nodes are checked before the optional arguments are looked at, so a bad image
    // is reported whatever follows it.
    if (normal == nullptr || selected == nullptr) {
        return fail(cx, kInvalidNative);
    }
    Node* disabled = nullptr;
    // These locals hold script values across engine calls that may allocate, so they must be
    // rooted. Both start as undefined, which leaves the matching slot untouched if no argument
    // fills them.
    JS::RootedValue callback(cx), self(cx);
    if (argc >= 3) {
        // The third argument decides the layout. For (n, s, fn, self) it is a function, so it
        // becomes the callback and the fourth its `this`. For (n, s, d, fn, self) it is not, so d
        // must be the disabled node and the callback and `this` move one place to the right.
        if (args[2].isObject() && JS_ObjectIsFunction(&args[2].toObject())) {
            callback = args[2];
            if (argc == 4) {
                self = args[3];
            }
        } else {
            disabled = native_of<Node>(args[2]);
            // A third argument that is neither a function nor a node is an error, and that
            // includes null and undefined: a script that has no disabled image must leave the
            // argument out.
            if (disabled == nullptr) {
                return fail(cx, kInvalidNative);
            }
            if (argc >= 4) {
                callback = args[3];
            }
            if (argc == 5) {
                self = args[4];
            }
        }
    }
    return bindMenuItem(cx, args, tessera::MenuItemSprite::create(normal, selected, disabled), callback, self);
}

bool menuItemImageCreate(JSContext* cx, const JS::CallArgs& args) {
    const unsigned argc = args.length();
    if (!countTwoToFive(cx, argc)) {
        return false;
    }
    // An image name that is not a string reaches the engine as a null pointer instead of raising
    // an error. All three texts are locals of this function, which keeps the pointers from cText
    // valid during the create call.
    std::optional<std::string> normal = textOf(cx, args[0]), selected = textOf(cx, args[1]), disabled;
    JS::RootedValue callback(cx), self(cx);
    if (argc >= 3) {
        // Here a string in third place means a disabled image, and anything else is taken as the
        // callback without testing that it is a function. So ("a", "b", "c", fn) binds args[3],
        // while ("a", "b", fn, self) binds args[2] with args[3] as its `this`.
        if (args[2].isString()) {
            disabled = textOf(cx, args[2]);
            if (argc >= 4) {
                callback = args[3];
            }
            if (argc == 5) {
                self = args[4];
            }
        } else {
            callback = args[2];
            if (argc == 4) {
                self = args[3];
            }
        }
    }
    return bindMenuItem(cx, args, tessera::MenuItemImage::create(cText(normal), cText(selected), cText(disabled)),
                        callback, self);
}

namespace {

// The label and font items share this range: the content, then an optional callback and its
// `this`. It guarantees that args[0] exists for both callers.
bool countOneToThree(JSContext* cx, unsigned argc) {
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d or %d or %d", static_cast<int>(argc),
                           1, 2, 3);
        return false;
    }
    return true;
}

}  // namespace

bool menuItemLabelCreate(JSContext* cx, const JS::CallArgs& args) {
    if (!countOneToThree(cx, args.length())) {
        return false;
    }
    // Any node serves as the label, but it must be there: a wrong class is an error here, whereas
    // the font item below lets a non-string through as null.
    Node* label = native_of<Node>(args[0]);
    if (label == nullptr) {
        return fail(cx, kInvalidNative);
    }
    return bindMenuItem(cx, args, tessera::MenuItemLabel::create(label), argOr(args, 1, args.length() >= 2),
                        argOr(args, 2, args.length() == 3));
}

bool menuItemFontCreate(JSContext* cx, const JS::CallArgs& args) {
    if (!countOneToThree(cx, args.length())) {
        return false;
    }
    // The text stays in a named local because the create call reads it through a borrowed pointer.
    std::optional<std::string> text = textOf(cx, args[0]);
    return bindMenuItem(cx, args, tessera::MenuItemFont::create(cText(text)), argOr(args, 1, args.length() >= 2),
                        argOr(args, 2, args.length() == 3));
}

bool menuItemAtlasFontCreate(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCMenuItemAtlasFont_create";
    const unsigned argc = args.length();
    // Text, character map, item width, item height and start character are all required. Only the
    // callback (index 5) and its `this` (index 6) are optional.
    if (argc < 5) {
        return fail(cx, "wrong number of arguments");
    }
    std::optional<std::string> text = textOf(cx, args[0]), charMap = textOf(cx, args[1]);
    int32_t width = 0, height = 0, start = 0;
    // The conversions run left to right and stop at the first failure, so no item is made from
    // half-read numbers.
    if (!jsval_to_int32(cx, args[2], &width) || !jsval_to_int32(cx, args[3], &height) ||
        !jsval_to_int32(cx, args[4], &start)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    // The start character arrives as a number and only its low byte is kept: 48 gives '0', and 304
    // (0x130) gives 0x30, which is '0' again.
    auto* item = tessera::MenuItemAtlasFont::create(cText(text), cText(charMap), width, height,
                                                     static_cast<char>(start & 0xFF));
    return bindMenuItem(cx, args, item, argOr(args, 5, argc >= 6), argOr(args, 6, argc == 7));
}

bool menuItemToggleCreate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() == 0) {
        return fail(cx, "wrong number of arguments");
    }
    // Every argument is checked and collected before the toggle is created, so a wrong one in the
    // middle cannot leave a half-filled toggle behind.
    std::vector<tessera::MenuItem*> items;
    for (unsigned i = 0; i < args.length(); ++i) {
        auto* item = native_of<tessera::MenuItem>(args[i]);
        if (item == nullptr) {
            return fail(cx, kInvalidNative);
        }
        items.push_back(item);
    }
    tessera::MenuItemToggle* toggle = tessera::MenuItemToggle::create();
    // The first item goes in through the init call and the others are added after it, in argument
    // order. front() is valid because an empty argument list was refused above.
    toggle->initWithItem(items.front());
    for (size_t i = 1; i < items.size(); ++i) {
        toggle->addSubItem(items[i]);
    }
    return return_native(cx, args, toggle);
}

bool setCallback(JSContext* cx, const JS::CallArgs& args) {
    const unsigned argc = args.length();
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d or %d", static_cast<int>(argc), 1, 2);
        return false;
    }
    auto* item = this_native<tessera::MenuItem>(cx, args);
    if (item == nullptr) {
        return fail(cx, kInvalidNative);
    }
    // Reuses the binding of the create functions on an item that already exists. With one argument
    // the `this` slot keeps its earlier value, so a script can swap the function and keep the
    // receiver.
    if (!bindMenuItem(cx, args, item, args[0], argOr(args, 1, argc == 2))) {
        return false;
    }
    // bindMenuItem left the item's script object as the result; a setter returns undefined, so it
    // is overwritten.
    args.rval().setUndefined();
    return true;
}

bool animationCreate(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCAnimation_create";
    const unsigned argc = args.length();
    if (argc > 3) {
        return fail(cx, "wrong number of arguments");
    }
    // The count picks one of three engine creations: none gives an empty animation, one or two
    // give frames with a delay (0 when absent), and three add the number of loops.
    if (argc == 0) {
        return return_native(cx, args, tessera::Animation::create());
    }
    Array* frames = nullptr;
    // A conversion that succeeds but yields no array is treated as a failure too, so the creations
    // below never see null frames.
    if (!jsval_to_ccarray(cx, args[0], &frames) || frames == nullptr) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    double delay = 0;
    // Number conversion can run script code, such as an object's valueOf, and can throw. That
    // exception then stays the one the script sees, as the report adds its own message only when
    // none is pending.
    if (argc >= 2 && !JS::ToNumber(cx, args[1], &delay)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    if (argc < 3) {
        return return_native(cx, args, tessera::Animation::createWithSpriteFrames(frames, static_cast<float>(delay)));
    }
    uint32_t loops = 0;
    if (!jsval_to_uint32(cx, args[2], &loops)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    return return_native(cx, args, tessera::Animation::create(frames, static_cast<float>(delay), loops));
}

bool layerMultiplexCreate(JSContext* cx, const JS::CallArgs& args) {
    Array* layers = nullptr;
    // Takes the raw argument values and their count, not a script array. A null array after a
    // successful conversion counts as a failure as well.
    if (!jsvals_variadic_to_ccarray(cx, args.array(), static_cast<int>(args.length()), &layers) || layers == nullptr) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCLayerMultiplex_create", kErrorProcessing);
    }
    return return_native(cx, args, tessera::LayerMultiplex::createWithArray(layers));
}

bool callFuncCreate(JSContext* cx, const JS::CallArgs& args) {
    const unsigned argc = args.length();
    if (argc == 0 || argc > 3) {
        return fail(cx, "Invalid number of arguments");
    }
    // The wrapper is the native target that carries the script function, its `this` and the extra
    // value. It is autoreleased at once, so none of the later return paths has to release it.
    auto* wrapper = new JSCallFuncWrapper();
    wrapper->autorelease();
    wrapper->setCallbackFunction(args[0]);
    if (argc >= 2) {
        wrapper->setCallbackThis(args[1]);
    }
    if (argc == 3) {
        wrapper->setExtraData(args[2]);
    }
    // The engine calls the wrapper's invokeWithNode when the action runs, so the script function
    // is reached through the wrapper and not through the slots set below.
    tessera::CallFunc* action =
        tessera::CallFuncN::create(wrapper, callfuncN_selector(JSCallFuncWrapper::invokeWithNode));
    // The pair is made for the CallFunc base, although the action built is a CallFuncN, so that
    // class is the fallback for the script object.
    js_proxy* proxy = js_get_or_create_proxy<tessera::CallFunc>(cx, action);
    if (proxy == nullptr) {
        return detail::proxy_value(cx, nullptr, args.rval());
    }
    JS::RootedObject object(cx, proxy->script_object);
    ScriptingCore* host = ScriptingCore::getInstance();
    // The function and its `this` are also stored on the action's script object, in the same slots
    // a menu item uses. The extra value is kept by the wrapper alone.
    host->storeReservedSlot(0, object, args[0]);
    if (argc >= 2) {
        host->storeReservedSlot(1, object, args[1]);
    }
    args.rval().setObject(*object);
    return true;
}

// ---- curves -------------------------------------------------------------------------------------

namespace {

template <class T>
bool bezierCreate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 2) {
        return fail_count(cx, args.length(), 2);
    }
    double duration = 0;
    // A failed conversion has already raised its error, so the bare false passes that error on.
    // The configuration is read only after the duration, which fixes the order in which script
    // conversions run.
    if (!JS::ToNumber(cx, args[0], &duration)) {
        return false;
    }
    // Three points or the conversion's failure: nothing is read beyond the array.
    tessera::BezierConfig config;
    if (!Conv<tessera::BezierConfig>::from(cx, args[1], &config)) {
        return false;
    }
    return return_native(cx, args, T::create(static_cast<float>(duration), config));
}

// The points of a spline as an autoreleased point array; false after the logged report.
bool splineArguments(JSContext* cx, const JS::CallArgs& args, const char* name, double* duration,
                     tessera::PointArray** points, double* tension) {
    tessera::Point* converted = nullptr;
    int count = 0;
    // The reads go duration, points, tension and stop at the first failure. A null `tension` means
    // the curve has none, and it also guards args[2], which a two-argument call does not have.
    if (!JS::ToNumber(cx, args[0], duration) || !jsval_to_ccarray_of_CCPoint(cx, args[1], &converted, &count) ||
        (tension != nullptr && !JS::ToNumber(cx, args[2], tension))) {
        // The tension can fail after the points were converted, so the buffer is released here
        // too. When the duration or the points failed first, the pointer may still be null, and
        // free accepts that.
        std::free(converted);
        return JSB_MANUAL_FAIL(cx, name, kErrorProcessing);
    }
    // The count is only the capacity; the points are appended one by one in script order. The
    // converted buffer is needed just until the loop ends and is freed right after it.
    tessera::PointArray* array = tessera::PointArray::create(static_cast<unsigned int>(count));
    for (int i = 0; i < count; ++i) {
        array->appendPoint(converted[i]);
    }
    std::free(converted);
    *points = array;
    return true;
}

template <class T>
bool cardinalSplineCreate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 3) {
        return fail_count(cx, args.length(), 3);
    }
    double duration = 0, tension = 0;
    tessera::PointArray* points = nullptr;
    // The exact count was checked first because splineArguments indexes the arguments without
    // looking at their number.
    if (!splineArguments(cx, args, "js_CardinalSplineActions_create", &duration, &points, &tension)) {
        return false;
    }
    return return_native(cx, args, T::create(static_cast<float>(duration), points, static_cast<float>(tension)));
}

template <class T>
bool catmullRomCreate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 2) {
        return fail_count(cx, args.length(), 2);
    }
    double duration = 0;
    tessera::PointArray* points = nullptr;
    // The null for the tension is what limits the shared reader to the two arguments this curve
    // takes.
    if (!splineArguments(cx, args, "js_CatmullRomActions_create", &duration, &points, nullptr)) {
        return false;
    }
    return return_native(cx, args, T::create(static_cast<float>(duration), points));
}

}  // namespace

// The By and To variants differ only in the engine class they create; argument checks and errors
// are the same for both.
bool bezierByCreate(JSContext* cx, const JS::CallArgs& args) { return bezierCreate<tessera::BezierBy>(cx, args); }
bool bezierToCreate(JSContext* cx, const JS::CallArgs& args) { return bezierCreate<tessera::BezierTo>(cx, args); }
bool cardinalSplineByCreate(JSContext* cx, const JS::CallArgs& args) {
    return cardinalSplineCreate<tessera::CardinalSplineBy>(cx, args);
}
bool cardinalSplineToCreate(JSContext* cx, const JS::CallArgs& args) {
    return cardinalSplineCreate<tessera::CardinalSplineTo>(cx, args);
}
bool catmullRomByCreate(JSContext* cx, const JS::CallArgs& args) {
    return catmullRomCreate<tessera::CatmullRomBy>(cx, args);
}
bool catmullRomToCreate(JSContext* cx, const JS::CallArgs& args) {
    return catmullRomCreate<tessera::CatmullRomTo>(cx, args);
}

}  // namespace jsb::manual::creation
