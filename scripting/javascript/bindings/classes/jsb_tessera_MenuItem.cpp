// "MenuItem": the touchable entry of a menu. A plain item made by a script stays disabled until
// the script enables it: its table has no init method.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/menus/MenuItem.h"

namespace {
namespace JSB_FILE {

using Self = tessera::MenuItem;
#define JSB_PREFIX "js_tessera_MenuItem_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setEnabled),
    JSB_METHOD(activate),
    JSB_METHOD(isEnabled),
    JSB_METHOD(isSelected),
    JSB_METHOD(selected),
    JSB_METHOD(unselected),
    JSB_METHOD(rect),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::MenuItem, MenuItem, {
    .name = "MenuItem",
    .parent = jsb::type<tessera::NodeRGBA>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
