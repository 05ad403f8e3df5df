// "Node": the scene-graph node, root of the bound node classes.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/Action.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/components/Component.h"
#include "tessera/config/Camera.h"
#include "tessera/effects/GridBase.h"
#include "tessera/input/Touch.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/shaders/GLProgram.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Node;
using tessera::Node;
using jsb::pick;
// The prefixed name usually ends in the script name, as in "js_tessera_Node_addChild". Two differ:
// the script's removeAllChildren carries "js_tessera_Node_removeAllChildrenWithCleanup", and
// removeFromParent carries "js_tessera_Node_removeFromParentAndCleanup". Look for both spellings
// when you search for either method.
#define JSB_PREFIX "js_tessera_Node_"

// Where pick is used, it selects one C++ signature by its exact type, including const: getParent
// takes the non-const form, getPosition the const one. removeAllChildren and removeFromParent each
// join two engine methods under one script name: removeAllChildren() runs the plain method, while
// removeAllChildren(false) runs removeAllChildrenWithCleanup(false). removeChild and
// removeChildByTag have a single engine method instead, and the trailing true fills in a last
// argument the script leaves out, so removeChild(child) acts as removeChild(child, true).
// JSB_CTOR(Node) names the same type as Self.
const JSFunctionSpec kMethods[] = {
    JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild", pick<void(Node*)>(&Self::addChild),
           pick<void(Node*, int)>(&Self::addChild), pick<void(Node*, int, int)>(&Self::addChild)),
    JSB_METHOD(removeComponent),
    JSB_FN("getShaderProgram", jsb::Overloaded, JSB_PREFIX "getShaderProgram",
           pick<tessera::GLProgram*()>(&Self::getShaderProgram)),
    JSB_FN("getChildren", jsb::Overloaded, JSB_PREFIX "getChildren",
           pick<tessera::Array*()>(&Self::getChildren)),
    JSB_METHOD(convertToWorldSpaceAR),
    JSB_METHOD(isIgnoreAnchorPointForPosition),
    JSB_METHOD(init),
    JSB_METHOD(setRotation),
    JSB_METHOD(setZOrder),
    JSB_METHOD(setScaleY),
    JSB_METHOD(setScaleX),
    JSB_METHOD(removeAllComponents),
    JSB_METHOD(getTag),
    JSB_METHOD(getNodeToWorldTransform),
    JSB_FN("removeChild", jsb::Method, JSB_PREFIX "removeChild", &Self::removeChild, true),
    JSB_METHOD(convertToWorldSpace),
    JSB_METHOD(setSkewX),
    JSB_METHOD(setSkewY),
    JSB_METHOD(convertTouchToNodeSpace),
    JSB_FN("removeAllChildren", jsb::Overloaded, JSB_PREFIX "removeAllChildrenWithCleanup",
           &Self::removeAllChildren, &Self::removeAllChildrenWithCleanup),
    JSB_METHOD(getRotationX),
    JSB_METHOD(getRotationY),
    JSB_METHOD(setParent),
    JSB_METHOD(getNodeToParentTransform),
    JSB_METHOD(convertToNodeSpace),
    JSB_METHOD(stopActionByTag),
    JSB_METHOD(reorderChild),
    JSB_METHOD(ignoreAnchorPointForPosition),
    JSB_METHOD(setPositionY),
    JSB_METHOD(setPositionX),
    JSB_METHOD(getAnchorPoint),
    JSB_METHOD(getNumberOfRunningActions),
    JSB_METHOD(updateTransform),
    JSB_METHOD(isVisible),
    JSB_METHOD(getChildrenCount),
    JSB_METHOD(setAnchorPoint),
    JSB_METHOD(convertToNodeSpaceAR),
    // No script class of Component is registered: an object argument is refused ("Invalid
    // Native Object"), and a found component is null unless it was paired with an object.
    JSB_METHOD(addComponent),
    JSB_METHOD(visit),
    JSB_METHOD(setShaderProgram),
    JSB_METHOD(getRotation),
    JSB_METHOD(resumeSchedulerAndActions),
    JSB_METHOD(getZOrder),
    JSB_METHOD(getAnchorPointInPoints),
    JSB_METHOD(runAction),
    JSB_METHOD(transform),
    JSB_METHOD(setVertexZ),
    JSB_METHOD(setScheduler),
    JSB_METHOD(stopAllActions),
    JSB_METHOD(getSkewX),
    JSB_METHOD(getSkewY),
    JSB_METHOD(getActionByTag),
    JSB_METHOD(setRotationX),
    JSB_METHOD(setRotationY),
    JSB_METHOD(setAdditionalTransform),
    JSB_FN("getScheduler", jsb::Overloaded, JSB_PREFIX "getScheduler",
           pick<tessera::Scheduler*()>(&Self::getScheduler)),
    JSB_METHOD(getOrderOfArrival),
    JSB_METHOD(setContentSize),
    JSB_METHOD(setActionManager),
    // The engine's second form writes through two pointers no script value can supply: only the
    // no-argument form is bound, so two arguments are the overload miss like any other count.
    JSB_FN("getPosition", jsb::Overloaded, JSB_PREFIX "getPosition",
           pick<const tessera::Point&() const>(&Self::getPosition)),
    JSB_METHOD(isRunning),
    JSB_FN("getParent", jsb::Overloaded, JSB_PREFIX "getParent", pick<Node*()>(&Self::getParent)),
    JSB_METHOD(getPositionY),
    JSB_METHOD(getPositionX),
    JSB_FN("removeChildByTag", jsb::Method, JSB_PREFIX "removeChildByTag", &Self::removeChildByTag,
           true),
    JSB_METHOD(setVisible),
    JSB_METHOD(getParentToNodeTransform),
    JSB_METHOD(pauseSchedulerAndActions),
    JSB_METHOD(getVertexZ),
    JSB_METHOD(_setZOrder),
    JSB_METHOD(setScale),
    JSB_METHOD(getChildByTag),
    JSB_METHOD(setOrderOfArrival),
    JSB_METHOD(getScaleY),
    JSB_METHOD(getScaleX),
    JSB_METHOD(cleanup),
    JSB_METHOD(getComponent),
    JSB_METHOD(getContentSize),
    JSB_METHOD(setGrid),
    JSB_METHOD(getBoundingBox),
    JSB_METHOD(draw),
    JSB_METHOD(transformAncestors),
    JSB_METHOD(setUserObject),
    JSB_FN("removeFromParent", jsb::Overloaded, JSB_PREFIX "removeFromParentAndCleanup",
           &Self::removeFromParent, &Self::removeFromParentAndCleanup),
    JSB_METHOD(convertTouchToNodeSpaceAR),
    JSB_METHOD(update),
    JSB_METHOD(sortAllChildren),
    JSB_METHOD(getWorldToNodeTransform),
    JSB_METHOD(getScale),
    JSB_METHOD(getCamera),
    JSB_METHOD(setTag),
    JSB_METHOD(stopAction),
    JSB_FN("getActionManager", jsb::Overloaded, JSB_PREFIX "getActionManager",
           pick<tessera::ActionManager*()>(&Self::getActionManager)),
    JSB_CTOR(Node),
    JS_FS_END,
};

// These functions belong to the class and not to its instances, so a script calls Node.create()
// without having a node first. The script engine reads a JSFunctionSpec array up to its end marker
// and is given no length: add new entries above JS_FS_END, in this table and in kMethods, or they
// will not be seen.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// No .parent is given, which makes this class the top of its chain. An entry added to or removed
// from kMethods therefore also changes what scripts find on the classes bound below it, except
// where such a class lists the same name itself, as Menu does with addChild and removeChild.
// Designated initialisers must follow the order in which the fields are declared, so keep the
// order used here.
JSB_CLASS(tessera::Node, Node, {
    .name = "Node",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
