// "DelayTime": does nothing for its duration.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::DelayTime;
#define JSB_PREFIX "js_tessera_DelayTime_"

// Neither startWithTarget nor initWithDuration is bound here, so a script that calls them on a
// delay depends on what ActionInterval provides.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(clone),
    JSB_METHOD(update),
    JSB_METHOD(reverse),
    JSB_CTOR(Self),
    JS_FS_END,
};

// DelayTime::create has one form, so its address is passed without the `pick` that overloaded
// functions need.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::DelayTime, DelayTime, {
    .name = "DelayTime",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
