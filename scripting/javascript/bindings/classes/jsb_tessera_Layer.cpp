// "Layer": a node that receives touches, keypad and keyboard keys and accelerometer samples.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Set.h"
#include "tessera/input/Touch.h"
#include "tessera/layers/Layer.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Layer;
using tessera::Object;
using tessera::Set;
using tessera::Touch;
#define JSB_PREFIX "js_tessera_Layer_"

// The event argument must be a bound object; the layer's handlers do not read it.
constexpr auto kTouchBegan = [](Self* l, Touch* t, Object* e) { return l->ccTouchBegan(t, e); };
// Unlike kTouchBegan, which hands the handler's result back to the script, this one and those that
// follow return nothing.
constexpr auto kTouchMoved = [](Self* l, Touch* t, Object* e) { l->ccTouchMoved(t, e); };
constexpr auto kTouchEnded = [](Self* l, Touch* t, Object* e) { l->ccTouchEnded(t, e); };
constexpr auto kTouchCancelled = [](Self* l, Touch* t, Object* e) { l->ccTouchCancelled(t, e); };
// From here on the first argument is a Set of touches instead of a single Touch.
constexpr auto kTouchesBegan = [](Self* l, Set* t, Object* e) { l->ccTouchesBegan(t, e); };
constexpr auto kTouchesMoved = [](Self* l, Set* t, Object* e) { l->ccTouchesMoved(t, e); };
constexpr auto kTouchesEnded = [](Self* l, Set* t, Object* e) { l->ccTouchesEnded(t, e); };
constexpr auto kTouchesCancelled = [](Self* l, Set* t, Object* e) { l->ccTouchesCancelled(t, e); };

// Makes the script name and the native name from one word: ccTouchMoved becomes "ccTouchMoved" and
// "js_tessera_Layer_ccTouchMoved". The function is given separately, and several of them take the
// same parameters, so a name paired with the wrong one, such as ccTouchesMoved with kTouchesEnded,
// would still compile.
#define JSB_TOUCH(name, arm) JSB_FN(#name, jsb::Method, JSB_PREFIX #name, arm)

// The touch handlers go through JSB_TOUCH so that the functions above fix their argument types;
// the other methods are bound directly. The order of the entries carries no meaning, but JS_FS_END
// must stay last.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(keyBackClicked),
    JSB_TOUCH(ccTouchBegan, kTouchBegan),
    JSB_METHOD(isKeyboardEnabled),
    JSB_METHOD(setAccelerometerInterval),
    JSB_TOUCH(ccTouchesCancelled, kTouchesCancelled),
    JSB_TOUCH(ccTouchesMoved, kTouchesMoved),
    JSB_METHOD(isSwallowsTouches),
    JSB_METHOD(getTouchMode),
    JSB_METHOD(setAccelerometerEnabled),
    JSB_METHOD(init),
    JSB_METHOD(isTouchEnabled),
    JSB_TOUCH(ccTouchMoved, kTouchMoved),
    JSB_METHOD(setTouchEnabled),
    JSB_METHOD(setKeyboardEnabled),
    JSB_METHOD(isKeypadEnabled),
    JSB_TOUCH(ccTouchesEnded, kTouchesEnded),
    JSB_METHOD(setTouchMode),
    JSB_METHOD(isAccelerometerEnabled),
    JSB_TOUCH(ccTouchEnded, kTouchEnded),
    JSB_TOUCH(ccTouchCancelled, kTouchCancelled),
    JSB_METHOD(setSwallowsTouches),
    JSB_TOUCH(ccTouchesBegan, kTouchesBegan),
    JSB_METHOD(setTouchPriority),
    JSB_METHOD(getTouchPriority),
    JSB_METHOD(setKeypadEnabled),
    JSB_METHOD(registerWithTouchDispatcher),
    JSB_METHOD(keyMenuClicked),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_TOUCH

// JSB_PREFIX is still needed here, so it is undefined after this table, whereas JSB_TOUCH ends
// with the method table.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Layer, Layer, {
    .name = "Layer",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
