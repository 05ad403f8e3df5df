// "ActionEase": the abstract wrapper base of every ease. An ease made by `new` has no inner action
// until initWithAction; until then running, cloning or reversing it does nothing or gives null.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/ActionEase.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ActionEase;
#define JSB_PREFIX "js_tessera_ActionEase_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(reverse),
    JSB_METHOD(clone),
    JSB_METHOD(stop),
    JSB_METHOD(update),
    JSB_METHOD(initWithAction),
    JSB_METHOD(getInnerAction),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ActionEase, ActionEase, {
    .name = "ActionEase",
    .parent = jsb::type<tessera::ActionInterval>,
    .methods = kMethods,
});
