// "EaseBounce" and its eases "EaseBounceIn", "EaseBounceOut" and "EaseBounceInOut": the curve of
// a ball bouncing on the end value.
#include "scripting/javascript/bindings/classes/jsb_ease_leaf.h"
#include "tessera/actions/EaseBounce.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::EaseBounce;
#define JSB_PREFIX "js_tessera_EaseBounce_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(bounceTime),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::EaseBounce, EaseBounce, {
    .name = "EaseBounce",
    .parent = jsb::type<tessera::ActionEase>,
    .methods = kMethods,
});

JSB_EASE_LEAF(EaseBounceIn, EaseBounce, jsb::StaticChecked, &tessera::EaseBounceIn::create);
JSB_EASE_LEAF(EaseBounceOut, EaseBounce, jsb::StaticChecked, &tessera::EaseBounceOut::create);
JSB_EASE_LEAF(EaseBounceInOut, EaseBounce, jsb::StaticChecked, &tessera::EaseBounceInOut::create);
