// "ActionCamera": the base of the camera actions; by itself it records the target camera at start
// and moves nothing. Its reverse is a time reversal around a clone, which has no class of its own
// and arrives as an ActionCamera; this class's methods act on such an object through its own
// operations.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/ActionCamera.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ActionCamera;
using Shown = jsb::ShownAs<tessera::ActionCamera>;
#define JSB_PREFIX "js_tessera_ActionCamera_"

const JSFunctionSpec kMethods[] = {
    JSB_FN("startWithTarget", jsb::Method, JSB_PREFIX "startWithTarget",
           [](tessera::ActionInterval* self, tessera::Node* target) { self->startWithTarget(target); }),
    JSB_FN("clone", jsb::Method, JSB_PREFIX "clone",
           [](tessera::ActionInterval* self) { return Shown{self->clone()}; }),
    JSB_FN("reverse", jsb::Method, JSB_PREFIX "reverse",
           [](tessera::ActionInterval* self) { return Shown{self->reverse()}; }),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ActionCamera, ActionCamera, {
    .name = "ActionCamera",
    .parent = jsb::type<tessera::ActionInterval>,
    .constructor = jsb::strict<tessera::ActionCamera>,
    .methods = kMethods,
});
