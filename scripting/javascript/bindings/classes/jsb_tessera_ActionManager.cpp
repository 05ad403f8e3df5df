// "ActionManager": the holder of running actions by target. A script's `new` makes a separate,
// empty manager; the director's own one is reached through a node's getActionManager.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/Action.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/base/Set.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ActionManager;
using tessera::Object;
#define JSB_PREFIX "js_tessera_ActionManager_"

// Tags go through the int32 conversion and reach the manager as the same 32 bits, so a negative
// tag set with an action's setTag is found again. Targets may be any engine object.
constexpr auto kGetActionByTag = [](Self* manager, int tag, Object* target) {
    return manager->getActionByTag(static_cast<unsigned int>(tag), target);
};
constexpr auto kRemoveActionByTag = [](Self* manager, int tag, Object* target) {
    manager->removeActionByTag(static_cast<unsigned int>(tag), target);
};
constexpr auto kRunningActions = [](Self* manager, Object* target) {
    return manager->getNumberOfRunningActionsInTarget(target);
};

const JSFunctionSpec kMethods[] = {
    JSB_FN("getActionByTag", jsb::Method, JSB_PREFIX "getActionByTag", kGetActionByTag),
    JSB_FN("removeActionByTag", jsb::Method, JSB_PREFIX "removeActionByTag", kRemoveActionByTag),
    JSB_METHOD(removeAllActions),
    JSB_METHOD(addAction),
    JSB_METHOD(resumeTarget),
    JSB_FN("getNumberOfRunningActionsInTarget", jsb::Method,
           JSB_PREFIX "getNumberOfRunningActionsInTarget", kRunningActions),
    JSB_METHOD(removeAllActionsFromTarget),
    JSB_METHOD(resumeTargets),
    JSB_METHOD(removeAction),
    JSB_METHOD(pauseTarget),
    JSB_METHOD(pauseAllRunningActions),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ActionManager, ActionManager, {
    .name = "ActionManager",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
