// "MenuItemImage": a sprite item whose looks come from image files or sprite frames.
#include "scripting/javascript/bindings/classes/jsb_tessera_MenuItemCallback.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/menus/MenuItemImage.h"
#include "tessera/sprites/SpriteFrame.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MenuItemImage;
#define JSB_PREFIX "js_tessera_MenuItemImage_"

// The callback arrives as a ScriptValue because turning it into a native one also needs the item,
// which menu_callback takes as its first argument.
constexpr auto kInitWithNormalImage = [](Self* item, const char* normalFile, const char* selectedFile,
                                         const char* disabledFile, const jsb::ScriptValue& callback) {
    // The three file names share one type, so a swapped pair would still compile; keep the order
    // normal, selected, disabled.
    return item->initWithNormalImage(normalFile, selectedFile, disabledFile, jsb::menu_callback(item, callback));
};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setDisabledSpriteFrame),
    JSB_METHOD(setSelectedSpriteFrame),
    JSB_METHOD(setNormalSpriteFrame),
    JSB_METHOD(init),
    JSB_FN("initWithNormalImage", jsb::Method, JSB_PREFIX "initWithNormalImage", kInitWithNormalImage),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// There is no .statics table here: a script constructs the item, then calls init or
// initWithNormalImage.
JSB_CLASS(tessera::MenuItemImage, MenuItemImage, {
    .name = "MenuItemImage",
    .parent = jsb::type<tessera::MenuItemSprite>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
