// "ActionTween": tweens one number and hands each value, with its key, to a target that takes
// tween values; other targets are left alone. The key is copied.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/ActionTween.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ActionTween;
#define JSB_PREFIX "js_tessera_ActionTween_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_OWN(initWithDuration),
    JSB_OWN(reverse),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ActionTween, ActionTween, {
    .name = "ActionTween",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<tessera::ActionTween>,
    .methods = kMethods,
    .statics = kStatics,
});
