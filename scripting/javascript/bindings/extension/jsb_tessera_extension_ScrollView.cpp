// "ScrollView": a window onto a larger container that scrolls, bounces, clips and zooms.
#include "extensions/GUI/scrollview/ScrollView.h"
#include "scripting/javascript/bindings/extension/jsb_extension_conv.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/input/Touch.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::ScrollView;
using jsb::pick;
using tessera::Node;
// With "addChild" this gives "js_tessera_extension_ScrollView_addChild".
#define JSB_PREFIX "js_tessera_extension_ScrollView_"

// A typed null for the container parameter of initWithViewSize, so that a script can give the view
// size alone.
constexpr Node* kNoContainer = nullptr;

// The arms come from a template shared with the table view and are instantiated here for
// ScrollView: JSB_TOUCH(ccTouchBegan, began) binds TouchArms<ScrollView>::began.
#define JSB_TOUCH(name, arm) JSB_FN(#name, jsb::Method, JSB_PREFIX #name, jsb::TouchArms<Self>::arm)

// The overloads of addChild take 3, 2 and 1 arguments and those of setZoomScale 1 and 2, so the
// count picks the form. The false after setContentOffset fills its last parameter when the script
// gives just the offset.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(isClippingToBounds),
    JSB_METHOD(setContainer),
    JSB_METHOD(setContentOffsetInDuration),
    JSB_METHOD(setZoomScaleInDuration),
    JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild", pick<void(Node*, int, int)>(&Self::addChild),
           pick<void(Node*, int)>(&Self::addChild), pick<void(Node*)>(&Self::addChild)),
    JSB_TOUCH(ccTouchBegan, began),
    JSB_METHOD(getContainer),
    JSB_TOUCH(ccTouchEnded, ended),
    JSB_METHOD(getDirection),
    JSB_METHOD(getZoomScale),
    JSB_METHOD(updateInset),
    JSB_FN("initWithViewSize", jsb::Method, JSB_PREFIX "initWithViewSize", &Self::initWithViewSize, kNoContainer),
    JSB_METHOD(pause),
    JSB_METHOD(setDirection),
    JSB_METHOD(setBounceable),
    JSB_FN("setContentOffset", jsb::Method, JSB_PREFIX "setContentOffset", &Self::setContentOffset, false),
    JSB_METHOD(isDragging),
    JSB_METHOD(init),
    JSB_METHOD(isBounceable),
    JSB_METHOD(getContentSize),
    JSB_TOUCH(ccTouchMoved, moved),
    JSB_METHOD(setTouchEnabled),
    JSB_METHOD(getContentOffset),
    JSB_METHOD(resume),
    JSB_METHOD(setClippingToBounds),
    JSB_METHOD(setViewSize),
    JSB_METHOD(getViewSize),
    JSB_METHOD(maxContainerOffset),
    JSB_METHOD(setContentSize),
    JSB_METHOD(isTouchMoved),
    JSB_METHOD(isNodeVisible),
    JSB_TOUCH(ccTouchCancelled, cancelled),
    JSB_METHOD(minContainerOffset),
    JSB_METHOD(registerWithTouchDispatcher),
    JSB_FN("setZoomScale", jsb::Overloaded, JSB_PREFIX "setZoomScale", pick<void(float)>(&Self::setZoomScale),
           pick<void(float, bool)>(&Self::setZoomScale)),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_TOUCH

// A default argument is not part of a function's type, so a pointer to the two-argument create
// cannot be called with a size alone. The lambda makes that call in C++, where the declaration
// settles the container.
const JSFunctionSpec kStatics[] = {
    JSB_FN(
        "create", jsb::Static, JSB_PREFIX "create", pick<Self*(const tessera::Size&, Node*)>(&Self::create),
        [](const tessera::Size& size) { return Self::create(size); }, pick<Self*()>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// Extends Layer and not Control, so the control methods are not inherited. TableView is registered
// later because it extends this class.
JSB_CLASS(tessera::extension::ScrollView, ScrollView,
          {
              .name = "ScrollView",
              .parent = jsb::type<tessera::Layer>,
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
              .statics = kStatics,
          });
