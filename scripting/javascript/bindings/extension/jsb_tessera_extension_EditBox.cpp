// "EditBox": the single-line text entry box.
#include "extensions/GUI/control/Scale9Sprite.h"
#include "extensions/GUI/editbox/EditBox.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::EditBox;
using jsb::pick;
using tessera::extension::Scale9Sprite;
// Literal concatenation with "setPosition" gives "js_tessera_extension_EditBox_setPosition".
#define JSB_PREFIX "js_tessera_extension_EditBox_"

// A typed null: a bare nullptr would have the type nullptr_t and not Scale9Sprite*.
constexpr Scale9Sprite* kNoBackground = nullptr;

// The setPosition row picks the overload that takes a Point; the cast is needed because the name
// is overloaded. Other forms of setPosition are not bound by this table.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setAnchorPoint),
    JSB_METHOD(getText),
    JSB_METHOD(setPlaceholderFontName),
    JSB_METHOD(getPlaceHolder),
    JSB_METHOD(setFontName),
    JSB_METHOD(setPlaceholderFontSize),
    JSB_METHOD(setInputMode),
    JSB_METHOD(setPlaceholderFontColor),
    JSB_METHOD(setFontColor),
    JSB_METHOD(setPlaceholderFont),
    JSB_METHOD(setFontSize),
    JSB_METHOD(initWithSizeAndBackgroundSprite),
    JSB_METHOD(setPlaceHolder),
    JSB_FN("setPosition", jsb::Method, JSB_PREFIX "setPosition", pick<void(const tessera::Point&)>(&Self::setPosition)),
    JSB_METHOD(setReturnType),
    JSB_METHOD(setInputFlag),
    JSB_METHOD(getMaxLength),
    JSB_METHOD(setText),
    JSB_METHOD(setMaxLength),
    JSB_METHOD(setContentSize),
    JSB_METHOD(setFont),
    JSB_METHOD(setVisible),
    JSB_CTOR(Self),
    JS_FS_END,
};

// The two nulls stand for the last two sprite parameters, so a script may leave out one or both of
// them.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create, kNoBackground, kNoBackground),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// A button's methods are inherited through the prototype chain, so ControlButton must be
// registered first, as the class list has it.
JSB_CLASS(tessera::extension::EditBox, EditBox,
          {
              .name = "EditBox",
              .parent = jsb::type<tessera::extension::ControlButton>,
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
              .statics = kStatics,
          });
