// "Speed": runs an inner interval action faster or slower by a factor.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/actions/Speed.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Speed;
#define JSB_PREFIX "js_tessera_Speed_"

// Speed binds step and not update, and getSpeed and setSpeed let a script read and change the
// factor after the action was made.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setInnerAction),
    JSB_METHOD(startWithTarget),
    JSB_METHOD(getSpeed),
    JSB_METHOD(clone),
    JSB_METHOD(stop),
    JSB_METHOD(step),
    JSB_METHOD(setSpeed),
    JSB_METHOD(initWithAction),
    JSB_METHOD(getInnerAction),
    JSB_METHOD(isDone),
    JSB_METHOD(reverse),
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

// The parent is Action, although the inner action is an interval one. A script's Speed therefore
// does not inherit what the ActionInterval class binds.
JSB_CLASS(tessera::Speed, Speed, {
    .name = "Speed",
    .parent = jsb::type<tessera::Action>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
