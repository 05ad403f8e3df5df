#pragma once
// The hand-written natives: what no class table can say (touch delegates, scheduling from scripts,
// creation natives over arrays and callbacks, the methods that replace or add to the engine
// prototypes, point arithmetic and the file utilities' lists and contents). Each family keeps its
// natives in its own file and hands them to the registration (jsb_tessera_specifics.cpp) as rows:
// the object they go on, then name, native and declared length of each function.
#include <jsapi.h>

#include <initializer_list>
#include <span>

#include "scripting/javascript/bindings/jsb_frame.h"

namespace jsb::manual {

// The attribute sets of the definitions.
inline constexpr unsigned kReadOnlyPermanent = JSPROP_READONLY | JSPROP_PERMANENT;
inline constexpr unsigned kEnumPermanent = JSPROP_ENUMERATE | JSPROP_PERMANENT;
inline constexpr unsigned kPermanent = JSPROP_PERMANENT;

struct Def {
    const char* name;
    JSNative native;
    unsigned length;
};

// Defines each function on `object` in order. A name the object already has as a permanent
// method (the class tables make theirs permanent) is replaced with the enumerability it had,
// since a permanent property keeps that; a read-only one cannot be replaced and is left, with a
// log line. Nothing happens for a null object.
void define(JSContext* cx, JS::HandleObject object, std::span<const Def> defs, unsigned attrs);
inline void define(JSContext* cx, JS::HandleObject object, std::initializer_list<Def> defs, unsigned attrs) {
    define(cx, object, std::span<const Def>(defs.begin(), defs.size()), attrs);
}

// The plain report: `message` raised as a script error, then failure.
bool fail(JSContext* cx, const char* message);
// "wrong number of arguments: %d, was expecting %d".
inline bool fail_count(JSContext* cx, unsigned argc, unsigned expected) {
    return detail::report_count_error(cx, argc, expected);
}
// The logged report under `function` (two log lines naming the caller's file and line, then the
// message unless an exception is pending), then failure.
#define JSB_MANUAL_FAIL(cx, function, message) \
    (jsb_report_failure((cx), __FILE__, __LINE__, (function), (message)), false)

// The native of the call's `this` as a T, or null. Inline: it is the first step of every call.
template <class T>
[[gnu::always_inline]] inline T* this_native(JSContext* cx, const JS::CallArgs& args) {
    js_proxy* proxy = detail::this_proxy(cx, args);
    T* native = js_proxy_native_as<T>(proxy);
    return native != nullptr && js_proxy_usable(proxy, nullptr) ? native : nullptr;
}
// The native of an argument as a T, or null (no object, no pair, another class, not usable yet).
template <class T>
T* native_of(JS::HandleValue value) {
    js_proxy* proxy = value.isObject() ? js_proxy_for_jsobject(&value.toObject()) : nullptr;
    T* native = js_proxy_native_as<T>(proxy);
    return native != nullptr && js_proxy_usable(proxy, nullptr) ? native : nullptr;
}

// The call's result: the script object of `native` (its pair, else a new one of the class of its
// run-time type, else of T's), or null for a null native. False when making it threw.
template <class T>
bool return_native(JSContext* cx, const JS::CallArgs& args, T* native) {
    return detail::proxy_value(cx, js_get_or_create_proxy<T>(cx, native), args.rval());
}

// The natives of each family, entered through jsb::native<F> by the registration.
#define JSB_MANUAL_NATIVE(name) bool name(JSContext* cx, const JS::CallArgs& args)

namespace touch {
JSB_MANUAL_NATIVE(registerTargettedDelegate);
JSB_MANUAL_NATIVE(registerStandardDelegate);
JSB_MANUAL_NATIVE(unregisterTouchDelegate);
}  // namespace touch

namespace scheduling {
// On the node prototype.
JSB_MANUAL_NATIVE(schedule);
JSB_MANUAL_NATIVE(scheduleOnce);
JSB_MANUAL_NATIVE(scheduleUpdateWithPriority);
JSB_MANUAL_NATIVE(unscheduleUpdate);
JSB_MANUAL_NATIVE(scheduleUpdate);
JSB_MANUAL_NATIVE(unschedule);
JSB_MANUAL_NATIVE(unscheduleAllCallbacks);
// On the scheduler prototype.
JSB_MANUAL_NATIVE(resumeTarget);
JSB_MANUAL_NATIVE(pauseTarget);
JSB_MANUAL_NATIVE(scheduleUpdateForTarget);
JSB_MANUAL_NATIVE(unscheduleUpdateForTarget);
JSB_MANUAL_NATIVE(scheduleCallbackForTarget);
JSB_MANUAL_NATIVE(unscheduleCallbackForTarget);
JSB_MANUAL_NATIVE(unscheduleAllCallbacksForTarget);
JSB_MANUAL_NATIVE(schedulerUnscheduleAll);
JSB_MANUAL_NATIVE(unscheduleAllCallbacksWithMinPriority);
JSB_MANUAL_NATIVE(isTargetPaused);
}  // namespace scheduling

namespace creation {
JSB_MANUAL_NATIVE(bezierByCreate);
JSB_MANUAL_NATIVE(bezierToCreate);
JSB_MANUAL_NATIVE(cardinalSplineByCreate);
JSB_MANUAL_NATIVE(cardinalSplineToCreate);
JSB_MANUAL_NATIVE(catmullRomByCreate);
JSB_MANUAL_NATIVE(catmullRomToCreate);
JSB_MANUAL_NATIVE(setCallback);
JSB_MANUAL_NATIVE(menuCreate);
JSB_MANUAL_NATIVE(menuItemCreate);
JSB_MANUAL_NATIVE(menuItemSpriteCreate);
JSB_MANUAL_NATIVE(menuItemImageCreate);
JSB_MANUAL_NATIVE(menuItemLabelCreate);
JSB_MANUAL_NATIVE(menuItemAtlasFontCreate);
JSB_MANUAL_NATIVE(menuItemFontCreate);
JSB_MANUAL_NATIVE(menuItemToggleCreate);
JSB_MANUAL_NATIVE(sequenceCreate);
JSB_MANUAL_NATIVE(spawnCreate);
JSB_MANUAL_NATIVE(animationCreate);
JSB_MANUAL_NATIVE(layerMultiplexCreate);
JSB_MANUAL_NATIVE(callFuncCreate);
}  // namespace creation

namespace prototypes {
JSB_MANUAL_NATIVE(setRunning);
JSB_MANUAL_NATIVE(retain);
JSB_MANUAL_NATIVE(release);
JSB_MANUAL_NATIVE(doNothing);
// The script engine's entries of the two setPosition natives, made beside their bodies so that the
// bodies inline into them: scripts call setPosition in their hottest loops.
bool nodeSetPosition(JSContext* cx, unsigned argc, JS::Value* vp);
bool spriteSetPosition(JSContext* cx, unsigned argc, JS::Value* vp);
JSB_MANUAL_NATIVE(setUniformLocationF32);
JSB_MANUAL_NATIVE(getProgram);
JSB_MANUAL_NATIVE(getTileFlagsAt);
JSB_MANUAL_NATIVE(getTiles);
JSB_MANUAL_NATIVE(drawPoly);
JSB_MANUAL_NATIVE(setTexParameters);
JSB_MANUAL_NATIVE(alignItemsInRows);
JSB_MANUAL_NATIVE(alignItemsInColumns);
JSB_MANUAL_NATIVE(spriteSetBlendFunc);
JSB_MANUAL_NATIVE(spriteBatchNodeSetBlendFunc);
JSB_MANUAL_NATIVE(atlasNodeSetBlendFunc);
JSB_MANUAL_NATIVE(particleBatchNodeSetBlendFunc);
JSB_MANUAL_NATIVE(layerColorSetBlendFunc);
JSB_MANUAL_NATIVE(particleSystemSetBlendFunc);
JSB_MANUAL_NATIVE(drawNodeSetBlendFunc);
JSB_MANUAL_NATIVE(getCenter);
JSB_MANUAL_NATIVE(getUp);
JSB_MANUAL_NATIVE(getEye);
JSB_MANUAL_NATIVE(actionClone);
JSB_MANUAL_NATIVE(animationClone);
JSB_MANUAL_NATIVE(glProgramCreate);
JSB_MANUAL_NATIVE(glProgramCreateWithString);
JSB_MANUAL_NATIVE(setConstructor);
}  // namespace prototypes

namespace points {
JSB_MANUAL_NATIVE(glEnableVertexAttribs);
JSB_MANUAL_NATIVE(pAdd);
JSB_MANUAL_NATIVE(pDistanceSQ);
JSB_MANUAL_NATIVE(pDistance);
JSB_MANUAL_NATIVE(pSub);
JSB_MANUAL_NATIVE(pNeg);
JSB_MANUAL_NATIVE(pMult);
JSB_MANUAL_NATIVE(pMidpoint);
JSB_MANUAL_NATIVE(pDot);
JSB_MANUAL_NATIVE(pCross);
JSB_MANUAL_NATIVE(pPerp);
JSB_MANUAL_NATIVE(pRPerp);
JSB_MANUAL_NATIVE(pProject);
JSB_MANUAL_NATIVE(pRotate);
JSB_MANUAL_NATIVE(pNormalize);
JSB_MANUAL_NATIVE(pClamp);
JSB_MANUAL_NATIVE(pLengthSQ);
JSB_MANUAL_NATIVE(pLength);
}  // namespace points

namespace files {
JSB_MANUAL_NATIVE(setSearchResolutionsOrder);
JSB_MANUAL_NATIVE(setSearchPaths);
JSB_MANUAL_NATIVE(getSearchPaths);
JSB_MANUAL_NATIVE(getSearchResolutionsOrder);
JSB_MANUAL_NATIVE(getStringFromFile);
JSB_MANUAL_NATIVE(createDictionaryWithContentsOfFile);
JSB_MANUAL_NATIVE(getByteArrayFromFile);
}  // namespace files

#undef JSB_MANUAL_NATIVE

}  // namespace jsb::manual
