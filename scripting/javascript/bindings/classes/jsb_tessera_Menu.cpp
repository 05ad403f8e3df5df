// "Menu": the full-window layer that follows one touch at a time over its items. Any node may be
// a child (the layouts place every child); only menu items take part in touch handling. The items
// of initWithArray become children, so a list holding anything but nodes is refused before the
// engine is called.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Array.h"
#include "tessera/input/Touch.h"
#include "tessera/menus/Menu.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Menu;
using tessera::Node;
using tessera::Object;
using tessera::Touch;
using jsb::Checked;
using jsb::pick;
#define JSB_PREFIX "js_tessera_Menu_"

constexpr auto kInitWithArray = [](Self* menu, tessera::Array* items) -> Checked<bool> {
    for (unsigned int i = 0; i < items->count(); ++i) {
        if (dynamic_cast<Node*>(items->getObjectAtIndex(i)) == nullptr) {
            return jsb::refuse<bool>(JSB_PREFIX "initWithArray");
        }
    }
    return {menu->initWithArray(items)};
};

// The event argument must be a bound object; the menu does not read it.
constexpr auto kTouchBegan = [](Self* m, Touch* t, Object* e) { return m->ccTouchBegan(t, e); };
constexpr auto kTouchMoved = [](Self* m, Touch* t, Object* e) { m->ccTouchMoved(t, e); };
constexpr auto kTouchEnded = [](Self* m, Touch* t, Object* e) { m->ccTouchEnded(t, e); };
constexpr auto kTouchCancelled = [](Self* m, Touch* t, Object* e) { m->ccTouchCancelled(t, e); };

#define JSB_TOUCH(name, arm) JSB_FN(#name, jsb::Method, JSB_PREFIX #name, arm)

const JSFunctionSpec kMethods[] = {
    JSB_FN("initWithArray", jsb::Method, JSB_PREFIX "initWithArray", kInitWithArray),
    JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild", pick<void(Node*)>(&Self::addChild),
           pick<void(Node*, int)>(&Self::addChild), pick<void(Node*, int, int)>(&Self::addChild)),
    JSB_METHOD(alignItemsVertically),
    JSB_TOUCH(ccTouchBegan, kTouchBegan),
    JSB_TOUCH(ccTouchEnded, kTouchEnded),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(isEnabled),
    JSB_METHOD(setOpacityModifyRGB),
    JSB_METHOD(setHandlerPriority),
    JSB_METHOD(init),
    JSB_METHOD(alignItemsHorizontallyWithPadding),
    JSB_METHOD(alignItemsHorizontally),
    JSB_METHOD(setEnabled),
    JSB_TOUCH(ccTouchMoved, kTouchMoved),
    JSB_TOUCH(ccTouchCancelled, kTouchCancelled),
    // Both arguments, unlike the node's.
    JSB_FN("removeChild", jsb::Method, JSB_PREFIX "removeChild", pick<void(Node*, bool)>(&Self::removeChild)),
    JSB_METHOD(alignItemsVerticallyWithPadding),
    JSB_METHOD(registerWithTouchDispatcher),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_TOUCH
#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Menu, Menu, {
    .name = "Menu",
    .parent = jsb::type<tessera::LayerRGBA>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
