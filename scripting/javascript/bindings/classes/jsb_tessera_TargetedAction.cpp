// "TargetedAction": runs a finite-time action on another node than the one it runs on.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/TargetedAction.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::TargetedAction;
#define JSB_PREFIX "js_tessera_TargetedAction_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(reverse),
    JSB_METHOD(setForcedTarget),
    JSB_METHOD(clone),
    JSB_METHOD(initWithTarget),
    JSB_METHOD(stop),
    JSB_METHOD(update),
    // The engine's constant and plain accessors are one script method without arguments.
    JSB_FN("getForcedTarget", jsb::Overloaded, JSB_PREFIX "getForcedTarget", &Self::getForcedTarget),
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

JSB_CLASS(tessera::TargetedAction, TargetedAction, {
    .name = "TargetedAction",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
