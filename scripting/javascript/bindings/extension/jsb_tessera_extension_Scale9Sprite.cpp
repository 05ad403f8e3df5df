// "Scale9Sprite": the nine-slice sprite.
#include "extensions/GUI/control/Scale9Sprite.h"
#include "scripting/javascript/bindings/extension/jsb_extension_conv.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/sprites/SpriteFrame.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::Scale9Sprite;
using jsb::pick;
using tessera::Rect;
using tessera::SpriteBatchNode;
using tessera::SpriteFrame;
// Joined to each spelled-out name below, for example
// "js_tessera_extension_Scale9Sprite_initWithFile".
#define JSB_PREFIX "js_tessera_extension_Scale9Sprite_"

// With a string first, two arguments are the file and its rect: the rect conversion takes any
// object, so the (cap insets, file) form would otherwise read a file name as insets.
constexpr auto kCreateFileRect = [](jsb::ScriptString file, const Rect& rect) {
    // The character pointer belongs to the file parameter, which lives until this call returns, so
    // create can read it throughout. The two argument types also settle which create overload is
    // meant.
    return Self::create(file.text.c_str(), rect);
};

// A row marked Overloaded lists one candidate for each engine overload. For initWithBatchNode the
// count decides, four arguments or three. For initWithFile the count is not enough, since (file,
// rect) and (insets, file) both take two, so the order of the rows matters there: the file-first
// form is listed ahead of the insets-first one.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(resizableSpriteWithCapInsets),
    JSB_FN("initWithSpriteFrameName", jsb::Overloaded, JSB_PREFIX "initWithSpriteFrameName",
           pick<bool(const char*, const Rect&)>(&Self::initWithSpriteFrameName),
           pick<bool(const char*)>(&Self::initWithSpriteFrameName)),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_METHOD(setContentSize),
    JSB_METHOD(setInsetBottom),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(setOpacity),
    JSB_METHOD(setInsetTop),
    JSB_METHOD(updateDisplayedOpacity),
    JSB_METHOD(init),
    JSB_METHOD(setPreferredSize),
    JSB_METHOD(getOpacity),
    JSB_METHOD(setSpriteFrame),
    JSB_METHOD(getColor),
    JSB_FN("initWithBatchNode", jsb::Overloaded, JSB_PREFIX "initWithBatchNode",
           pick<bool(SpriteBatchNode*, const Rect&, bool, const Rect&)>(&Self::initWithBatchNode),
           pick<bool(SpriteBatchNode*, const Rect&, const Rect&)>(&Self::initWithBatchNode)),
    JSB_METHOD(getInsetBottom),
    JSB_METHOD(getCapInsets),
    JSB_METHOD(updateWithBatchNode),
    JSB_METHOD(getInsetRight),
    JSB_METHOD(getOriginalSize),
    JSB_FN("initWithFile", jsb::Overloaded, JSB_PREFIX "initWithFile",
           pick<bool(const char*, const Rect&)>(&Self::initWithFile),
           pick<bool(const char*, const Rect&, const Rect&)>(&Self::initWithFile),
           pick<bool(const Rect&, const char*)>(&Self::initWithFile), pick<bool(const char*)>(&Self::initWithFile)),
    JSB_METHOD(setColor),
    JSB_METHOD(getInsetTop),
    JSB_METHOD(setInsetLeft),
    JSB_FN("initWithSpriteFrame", jsb::Overloaded, JSB_PREFIX "initWithSpriteFrame",
           pick<bool(SpriteFrame*, const Rect&)>(&Self::initWithSpriteFrame),
           pick<bool(SpriteFrame*)>(&Self::initWithSpriteFrame)),
    JSB_METHOD(getPreferredSize),
    JSB_METHOD(setCapInsets),
    JSB_METHOD(getInsetLeft),
    JSB_METHOD(updateDisplayedColor),
    JSB_METHOD(setInsetRight),
    JSB_CTOR(Self),
    JS_FS_END,
};

// The order of the two-argument forms of create matters. For create("box.png", rect) the first
// argument is a string, so kCreateFileRect takes the call before the insets form can. For
// create(insets, "box.png") the first argument is no string, so the call goes on to the (Rect,
// const char*) form. The two sprite-frame factories need no such care, because their forms differ
// in count, one argument or two.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*()>(&Self::create),
           pick<Self*(const char*, const Rect&, const Rect&)>(&Self::create), kCreateFileRect,
           pick<Self*(const Rect&, const char*)>(&Self::create), pick<Self*(const char*, const Rect&)>(&Self::create),
           pick<Self*(const char*)>(&Self::create)),
    JSB_FN("createWithSpriteFrameName", jsb::Static, JSB_PREFIX "createWithSpriteFrameName",
           pick<Self*(const char*)>(&Self::createWithSpriteFrameName),
           pick<Self*(const char*, const Rect&)>(&Self::createWithSpriteFrameName)),
    JSB_FN("createWithSpriteFrame", jsb::Static, JSB_PREFIX "createWithSpriteFrame",
           pick<Self*(SpriteFrame*)>(&Self::createWithSpriteFrame),
           pick<Self*(SpriteFrame*, const Rect&)>(&Self::createWithSpriteFrame)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// The parent is NodeRGBA, not Control, so a nine-slice sprite has none of the state or event
// methods of the controls. ControlButton and EditBox take it as an argument and do not extend it.
JSB_CLASS(tessera::extension::Scale9Sprite, Scale9Sprite,
          {
              .name = "Scale9Sprite",
              .parent = jsb::type<tessera::NodeRGBA>,
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
              .statics = kStatics,
          });
