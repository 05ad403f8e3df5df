// "TransitionPageTurn": the outgoing scene turns away like a page, or the incoming one turns in
// when backwards. Its three-argument `initWithDuration` hides the base's two-argument one.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/transitions/TransitionPageTurn.h"

namespace {
namespace JSB_FILE {

using Self = tessera::TransitionPageTurn;
#define JSB_PREFIX "js_tessera_TransitionPageTurn_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(actionWithSize),
    JSB_METHOD(initWithDuration),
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

JSB_CLASS(tessera::TransitionPageTurn, TransitionPageTurn, {
    .name = "TransitionPageTurn",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
