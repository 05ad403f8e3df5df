// "Control": the base of the interactive controls (a colour layer with a state and event targets).
#include "extensions/GUI/control/Control.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/input/Touch.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::Control;
// Adjacent string literals join, so JSB_PREFIX "create" below is the single name
// "js_tessera_extension_Control_create".
#define JSB_PREFIX "js_tessera_extension_Control_"

// JS_FS_END closes the array, which carries no length of its own, so a new row must go above it.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setEnabled),
    JSB_METHOD(getState),
    JSB_METHOD(isTouchInside),
    JSB_METHOD(sendActionsForControlEvents),
    JSB_METHOD(setSelected),
    JSB_METHOD(registerWithTouchDispatcher),
    JSB_METHOD(isEnabled),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_METHOD(needsLayout),
    JSB_METHOD(hasVisibleParents),
    JSB_METHOD(isSelected),
    JSB_METHOD(init),
    JSB_METHOD(setHighlighted),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(getTouchLocation),
    JSB_METHOD(isHighlighted),
    JSB_CTOR(Self),
    JS_FS_END,
};

// Rows here go on the class object itself, as cc.Control.create, and not on the prototype that
// instances share.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// The parent's prototype must exist first. LayerRGBA is not in the extension list, so the core
// classes have to be registered before this one.
JSB_CLASS(tessera::extension::Control, Control,
          {
              .name = "Control",
              .parent = jsb::type<tessera::LayerRGBA>,
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
              .statics = kStatics,
          });
