// "Blink": hides and shows the target a number of times.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/Blink.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Blink;
// Joined to the literal after it, so `create` below is labelled "js_tessera_Blink_create". It has
// to be defined before the tables and stay so until the last one ends.
#define JSB_PREFIX "js_tessera_Blink_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(reverse),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(clone),
    JSB_METHOD(stop),
    JSB_METHOD(update),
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

// Names missing from kMethods are looked for in ActionInterval, the parent.
JSB_CLASS(tessera::Blink, Blink, {
    .name = "Blink",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::plain<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
