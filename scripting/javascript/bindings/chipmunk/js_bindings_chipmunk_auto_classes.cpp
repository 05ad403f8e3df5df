// The eighteen classes of cp: their method tables (generated members in code-point order, then
// the hand-written ones at their places) and the constructors that make chipmunk objects.
#include <chipmunk/chipmunk.h>

#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_manual.h"

namespace cpjs {

namespace {

// Without JSPROP_READONLY a script can still replace a method by assignment. JSPROP_PERMANENT
// stops it from deleting or reconfiguring one, and JSPROP_ENUMERATE makes the methods show up in a
// for-in loop.
#define ATTRS (JSPROP_ENUMERATE | JSPROP_PERMANENT)
// A member calling `fn` with the handle of `this` (of the table's kind and SUB) first.
#define M(name, fn) JS_FN(name, (member<PREFIX name, fn, Sub::SUB>), arity<fn>() - 1, ATTRS)
// The length is only what scripts see as the function's length property; the engine does not check
// calls against it. M derives it from the C++ signature, but here the number has to be kept in
// step with the native by hand.
#define HAND(name, native, length) JS_FN(name, manual::native, length, ATTRS)

// M expands SUB and PREFIX where it is used, not where it is defined, so both must be in place
// before a table's first row and undefined before they get another value. Any lets the general
// constraint methods run on a joint of whatever type.
#define SUB Any
// Adjacent literals join, so PREFIX followed by "getA" becomes "JSB_cpConstraint_getA", the name
// handed to member as a template argument. PREFIX therefore has to stay a string literal; a
// constant holding the text would not join.
#define PREFIX "JSB_cpConstraint_"
// The script length is the C++ arity less the handle: cpConstraintGetBodyA takes only the
// constraint, so getA has length 1 - 1 = 0. destroy goes to destroyConstraint in the core and not
// straight to chipmunk, because that one refuses a constraint still in a space and marks the
// record, after which usable() turns the handle down.
const JSFunctionSpec kConstraint[] = {
    M("activateBodies", &cp6::constraintActivateBodies),
    M("destroy", &destroyConstraint),
    M("getA", &cpConstraintGetBodyA),
    M("getB", &cpConstraintGetBodyB),
    M("getErrorBias", &cpConstraintGetErrorBias),
    M("getImpulse", &cpConstraintGetImpulse),
    M("getMaxBias", &cpConstraintGetMaxBias),
    M("getMaxForce", &cpConstraintGetMaxForce),
    M("getSpace", &cpConstraintGetSpace),
    M("setErrorBias", &cp6::constraintSetErrorBias),
    M("setMaxBias", &cp6::constraintSetMaxBias),
    M("setMaxForce", &cp6::constraintSetMaxForce),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

// Each joint table names its own Sub, which matches() in the core compares with chipmunk's type
// test. The kind alone would not do: a pin joint is a Constraint too, and a groove joint getter
// must not be given one.
#define SUB GrooveJoint
#define PREFIX "JSB_cpGrooveJoint_"
// The groove lies on the first body and only the second has an anchor, hence getAnchr2 without a
// getAnchr1. Script names number the anchors 1 and 2 where chipmunk has A and B.
const JSFunctionSpec kGrooveJoint[] = {
    M("getAnchr2", &cpGrooveJointGetAnchorB),   M("getGrooveA", &cpGrooveJointGetGrooveA),
    M("getGrooveB", &cpGrooveJointGetGrooveB),  M("setAnchr2", &cpGrooveJointSetAnchorB),
    M("setGrooveA", &cpGrooveJointSetGrooveA),  M("setGrooveB", &cpGrooveJointSetGrooveB),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB SimpleMotor
#define PREFIX "JSB_cpSimpleMotor_"
// A joint table lists just what its own type adds. Shared methods such as setMaxForce are found on
// the Constraint prototype, which parentOf in the core puts above the joints.
const JSFunctionSpec kSimpleMotor[] = {
    M("getRate", &cpSimpleMotorGetRate),
    M("setRate", &cpSimpleMotorSetRate),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB PivotJoint
#define PREFIX "JSB_cpPivotJoint_"
// Both anchors are in the local coordinates of their body, also when the joint was made from one
// world point, since chipmunk converts that point at construction.
const JSFunctionSpec kPivotJoint[] = {
    M("getAnchr1", &cpPivotJointGetAnchorA), M("getAnchr2", &cpPivotJointGetAnchorB),
    M("setAnchr1", &cpPivotJointSetAnchorA), M("setAnchr2", &cpPivotJointSetAnchorB),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB PinJoint
#define PREFIX "JSB_cpPinJoint_"
// The distance is not a constructor argument: chipmunk measures it between the anchors when the
// joint is made. Setting an anchor later does not measure it again, so a script that moves one may
// have to call setDist as well.
const JSFunctionSpec kPinJoint[] = {
    M("getAnchr1", &cpPinJointGetAnchorA), M("getAnchr2", &cpPinJointGetAnchorB), M("getDist", &cpPinJointGetDist),
    M("setAnchr1", &cpPinJointSetAnchorA), M("setAnchr2", &cpPinJointSetAnchorB), M("setDist", &cpPinJointSetDist),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB SlideJoint
#define PREFIX "JSB_cpSlideJoint_"
// Min and max bound the distance between the two anchors. Each has its own setter, so between two
// calls a script can have a new min above the old max.
const JSFunctionSpec kSlideJoint[] = {
    M("getAnchr1", &cpSlideJointGetAnchorA), M("getAnchr2", &cpSlideJointGetAnchorB),
    M("getMax", &cpSlideJointGetMax),        M("getMin", &cpSlideJointGetMin),
    M("setAnchr1", &cpSlideJointSetAnchorA), M("setAnchr2", &cpSlideJointSetAnchorB),
    M("setMax", &cpSlideJointSetMax),        M("setMin", &cpSlideJointSetMin),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB GearJoint
#define PREFIX "JSB_cpGearJoint_"
// setRatio has to go through chipmunk's setter because that also stores the reciprocal the solver
// works with. A ratio of 0 would make that reciprocal infinite.
const JSFunctionSpec kGearJoint[] = {
    M("getPhase", &cpGearJointGetPhase), M("getRatio", &cpGearJointGetRatio),
    M("setPhase", &cpGearJointSetPhase), M("setRatio", &cpGearJointSetRatio),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB DampedRotarySpring
#define PREFIX "JSB_cpDampedRotarySpring_"
// This spring acts on the angle between the bodies, so it has a rest angle in radians and no
// anchors, unlike the damped spring below.
const JSFunctionSpec kDampedRotarySpring[] = {
    M("getDamping", &cpDampedRotarySpringGetDamping),     M("getRestAngle", &cpDampedRotarySpringGetRestAngle),
    M("getStiffness", &cpDampedRotarySpringGetStiffness), M("setDamping", &cpDampedRotarySpringSetDamping),
    M("setRestAngle", &cpDampedRotarySpringSetRestAngle), M("setStiffness", &cpDampedRotarySpringSetStiffness),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB DampedSpring
#define PREFIX "JSB_cpDampedSpring_"
const JSFunctionSpec kDampedSpring[] = {
    M("getAnchr1", &cpDampedSpringGetAnchorA),       M("getAnchr2", &cpDampedSpringGetAnchorB),
    M("getDamping", &cpDampedSpringGetDamping),      M("getRestLength", &cpDampedSpringGetRestLength),
    M("getStiffness", &cpDampedSpringGetStiffness),  M("setAnchr1", &cpDampedSpringSetAnchorA),
    M("setAnchr2", &cpDampedSpringSetAnchorB),       M("setDamping", &cpDampedSpringSetDamping),
    M("setRestLength", &cpDampedSpringSetRestLength), M("setStiffness", &cpDampedSpringSetStiffness),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB RatchetJoint
#define PREFIX "JSB_cpRatchetJoint_"
const JSFunctionSpec kRatchetJoint[] = {
    M("getAngle", &cpRatchetJointGetAngle), M("getPhase", &cpRatchetJointGetPhase),
    M("getRatchet", &cpRatchetJointGetRatchet), M("setAngle", &cpRatchetJointSetAngle),
    M("setPhase", &cpRatchetJointSetPhase), M("setRatchet", &cpRatchetJointSetRatchet),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB RotaryLimitJoint
#define PREFIX "JSB_cpRotaryLimitJoint_"
// The limits are radians of the second body's angle relative to the first, so a quarter turn is
// about 1.5708, not 90.
const JSFunctionSpec kRotaryLimitJoint[] = {
    M("getMax", &cpRotaryLimitJointGetMax), M("getMin", &cpRotaryLimitJointGetMin),
    M("setMax", &cpRotaryLimitJointSetMax), M("setMin", &cpRotaryLimitJointSetMin),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

// SUB stays Any from here to the end of kShape, as arbiters, spaces, bodies and the general shape
// methods need no subtype check; only PREFIX changes between these tables. Undefining SUB earlier
// would leave M without its subtype.
#define SUB Any
#define PREFIX "JSB_cpArbiter_"
// The rows do not pair up by name. cpArbiterTotalImpulse already includes friction, so it sits
// under totalImpulseWithFriction while totalImpulse goes to a cp6 function, and getElasticity
// reads what chipmunk calls restitution. There is no destroy row because arbiters belong to
// chipmunk.
const JSFunctionSpec kArbiter[] = {
    M("getCount", &cpArbiterGetCount),
    M("getDepth", &cp6::arbiterGetDepth),
    M("getElasticity", &cpArbiterGetRestitution),
    M("getFriction", &cpArbiterGetFriction),
    M("getNormal", &cp6::arbiterGetNormal),
    M("getPoint", &cp6::arbiterGetPoint),
    M("getSurfaceVelocity", &cpArbiterGetSurfaceVelocity),
    M("ignore", &cp6::arbiterIgnore),
    M("isFirstContact", &cpArbiterIsFirstContact),
    M("setElasticity", &cp6::arbiterSetElasticity),
    M("setFriction", &cp6::arbiterSetFriction),
    M("setSurfaceVelocity", &cpArbiterSetSurfaceVelocity),
    M("totalImpulse", &cp6::arbiterTotalImpulse),
    M("totalImpulseWithFriction", &cpArbiterTotalImpulse),
    M("totalKE", &cpArbiterTotalKE),
    HAND("getShapes", arbiterGetShapes, 2),
    HAND("getBodies", arbiterGetBodies, 2),
    JS_FS_END,
};
#undef PREFIX

#define PREFIX "JSB_cpSpace_"
// init, destroy and step go through the core's wrappers, not straight to cp6. The first two drop
// the collision handlers and the holds on what the space contains, and stepSpace frees the spaces
// whose wrapper was collected during a step. Bound directly, the table's hold counts and its queue
// of late frees would no longer agree with chipmunk.
const JSFunctionSpec kSpace[] = {
    M("activateShapesTouchingShape", &cp6::spaceActivateShapesTouchingShape),
    M("containsBody", &cp6::spaceContainsBody),
    M("containsConstraint", &cp6::spaceContainsConstraint),
    M("containsShape", &cp6::spaceContainsShape),
    M("destroy", &destroySpace),
    M("getCollisionBias", &cpSpaceGetCollisionBias),
    M("getCollisionPersistence", &cpSpaceGetCollisionPersistence),
    M("getCollisionSlop", &cpSpaceGetCollisionSlop),
    M("getCurrentTimeStep", &cpSpaceGetCurrentTimeStep),
    M("getDamping", &cpSpaceGetDamping),
    M("getEnableContactGraph", &cp6::spaceGetEnableContactGraph),
    M("getGravity", &cpSpaceGetGravity),
    M("getIdleSpeedThreshold", &cpSpaceGetIdleSpeedThreshold),
    M("getIterations", &cpSpaceGetIterations),
    M("getSleepTimeThreshold", &cpSpaceGetSleepTimeThreshold),
    M("getStaticBody", &cpSpaceGetStaticBody),
    M("init", &spaceInit),
    M("isLocked", &cp6::spaceIsLocked),
    M("pointQueryFirst", &cp6::spacePointQueryFirst),
    M("reindexShape", &cp6::spaceReindexShape),
    M("reindexShapesForBody", &cp6::spaceReindexShapesForBody),
    M("reindexStatic", &cp6::spaceReindexStatic),
    M("setCollisionBias", &cpSpaceSetCollisionBias),
    M("setCollisionPersistence", &cpSpaceSetCollisionPersistence),
    M("setCollisionSlop", &cpSpaceSetCollisionSlop),
    M("setDamping", &cp6::spaceSetDamping),
    M("setEnableContactGraph", &cp6::spaceSetEnableContactGraph),
    M("setGravity", &cp6::spaceSetGravity),
    M("setIdleSpeedThreshold", &cpSpaceSetIdleSpeedThreshold),
    M("setIterations", &cp6::spaceSetIterations),
    M("setSleepTimeThreshold", &cpSpaceSetSleepTimeThreshold),
    M("step", &stepSpace),
    M("useSpatialHash", &cp6::spaceUseSpatialHash),
    HAND("addShape", spaceAddShape, 1),
    HAND("addCollisionHandler", spaceAddCollisionHandler, 7),
    HAND("addStaticShape", spaceAddStaticShape, 1),
    HAND("removeConstraint", spaceRemoveConstraint, 1),
    HAND("removeBody", spaceRemoveBody, 1),
    HAND("removeCollisionHandler", spaceRemoveCollisionHandler, 2),
    HAND("removeStaticShape", spaceRemoveStaticShape, 1),
    HAND("addConstraint", spaceAddConstraint, 1),
    HAND("addBody", spaceAddBody, 1),
    HAND("removeShape", spaceRemoveShape, 1),
    JS_FS_END,
};
#undef PREFIX

// The object forms take the filter shape and the group body as objects.
cp6::Status activateStatic(cpBody* body, cpShape* filter) { return cp6::bodyActivateStatic(body, {filter}); }
// The braces build the parameter type of cp6 from a plain pointer. With cpBody* in its own
// signature, this function gives M a type it can treat like the other body arguments.
cp6::Status sleepWithGroup(cpBody* body, cpBody* group) { return cp6::bodySleepWithGroup(body, {group}); }

#define PREFIX "JSB_cpBody_"
// destroy is again the core's version, which refuses a body that is still in a space.
const JSFunctionSpec kBody[] = {
    M("activate", &cp6::bodyActivate),
    M("activateStatic", &activateStatic),
    M("applyForce", &cp6::bodyApplyForce),
    M("applyImpulse", &cp6::bodyApplyImpulse),
    M("destroy", &destroyBody),
    M("getAngVel", &cp6::bodyGetAngVel),
    M("getAngVelLimit", &cp6::bodyGetAngVelLimit),
    M("getAngle", &cp6::bodyGetAngle),
    M("getForce", &cp6::bodyGetForce),
    M("getMass", &cp6::bodyGetMass),
    M("getMoment", &cp6::bodyGetMoment),
    M("getPos", &cp6::bodyGetPos),
    M("getRot", &cp6::bodyGetRot),
    M("getSpace", &cp6::bodyGetSpace),
    M("getTorque", &cp6::bodyGetTorque),
    M("getVel", &cp6::bodyGetVel),
    M("getVelAtLocalPoint", &cp6::bodyGetVelAtLocalPoint),
    M("getVelAtWorldPoint", &cp6::bodyGetVelAtWorldPoint),
    M("getVelLimit", &cp6::bodyGetVelLimit),
    M("init", &cp6::bodyInit),
    M("initStatic", &cp6::bodyInitStatic),
    M("isRogue", &cp6::bodyIsRogue),
    M("isSleeping", &cp6::bodyIsSleeping),
    M("isStatic", &cp6::bodyIsStatic),
    M("kineticEnergy", &cp6::bodyKineticEnergy),
    M("local2World", &cp6::bodyLocal2World),
    M("resetForces", &cp6::bodyResetForces),
    M("setAngVel", &cp6::bodySetAngVel),
    M("setAngVelLimit", &cp6::bodySetAngVelLimit),
    M("setAngle", &cp6::bodySetAngle),
    M("setForce", &cp6::bodySetForce),
    M("setMass", &cp6::bodySetMass),
    M("setMoment", &cp6::bodySetMoment),
    M("setPos", &cp6::bodySetPos),
    M("setTorque", &cp6::bodySetTorque),
    M("setVel", &cp6::bodySetVel),
    M("setVelLimit", &cp6::bodySetVelLimit),
    M("sleep", &cp6::bodySleep),
    M("sleepWithGroup", &sleepWithGroup),
    M("updatePosition", &cp6::bodyUpdatePosition),
    M("updateVelocity", &cp6::bodyUpdateVelocity),
    M("world2Local", &cp6::bodyWorld2Local),
    HAND("setUserData", bodySetUserData, 1),
    HAND("getUserData", bodyGetUserData, 0),
    JS_FS_END,
};
#undef PREFIX

#define PREFIX "JSB_cpShape_"
// These methods serve circles, segments and polygons alike, so they check the kind only. As with
// bodies, destroyShape refuses a shape that is still in a space.
const JSFunctionSpec kShape[] = {
    M("cacheBB", &cp6::shapeCacheBB),
    M("destroy", &destroyShape),
    M("getBB", &cp6::shapeGetBB),
    M("getBody", &cp6::shapeGetBody),
    M("getCollisionType", &cp6::shapeGetCollisionType),
    M("getElasticity", &cp6::shapeGetElasticity),
    M("getFriction", &cp6::shapeGetFriction),
    M("getGroup", &cp6::shapeGetGroup),
    M("getLayers", &cp6::shapeGetLayers),
    M("getSensor", &cp6::shapeGetSensor),
    M("getSpace", &cp6::shapeGetSpace),
    M("getSurfaceVelocity", &cp6::shapeGetSurfaceVelocity),
    M("pointQuery", &cp6::shapePointQuery),
    M("setBody", &cp6::shapeSetBody),
    M("setCollisionType", &cp6::shapeSetCollisionType),
    M("setElasticity", &cp6::shapeSetElasticity),
    M("setFriction", &cp6::shapeSetFriction),
    M("setGroup", &cp6::shapeSetGroup),
    M("setLayers", &cp6::shapeSetLayers),
    M("setSensor", &cp6::shapeSetSensor),
    M("setSurfaceVelocity", &cp6::shapeSetSurfaceVelocity),
    M("update", &cp6::shapeUpdate),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

// For shapes the subtype is compared with the type stored in the chipmunk shape's class, so the
// check follows the real object and not the script class of its wrapper.
#define SUB Circle
#define PREFIX "JSB_cpCircleShape_"
const JSFunctionSpec kCircleShape[] = {
    M("getOffset", &cpCircleShapeGetOffset),
    M("getRadius", &cpCircleShapeGetRadius),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB Segment
#define PREFIX "JSB_cpSegmentShape_"
// cpSegmentShapeSetNeighbors takes the shape and two points, so setNeighbors has the script length
// 3 - 1 = 2.
const JSFunctionSpec kSegmentShape[] = {
    M("getA", &cpSegmentShapeGetA),           M("getB", &cpSegmentShapeGetB),
    M("getNormal", &cpSegmentShapeGetNormal), M("getRadius", &cpSegmentShapeGetRadius),
    M("setNeighbors", &cpSegmentShapeSetNeighbors),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

#define SUB Poly
#define PREFIX "JSB_cpPolyShape_"
// The vertices can be read but not changed: no setter is listed, so a script that needs another
// outline makes a new polygon.
const JSFunctionSpec kPolyShape[] = {
    M("getNumVerts", &cp6::polyShapeGetNumVerts),
    M("getVert", &cp6::polyShapeGetVert),
    JS_FS_END,
};
#undef PREFIX
#undef SUB

// Base is the root of the prototype chain that parentOf describes, so the handle methods are
// inherited by the other classes and need no row in their tables.
const JSFunctionSpec kBase[] = {
    HAND("getHandle", baseGetHandle, 0),
    HAND("setHandle", baseSetHandle, 1),
    JS_FS_END,
};

#undef M
#undef HAND
#undef ATTRS

// cp.Constraint, cp.Arbiter and cp.Shape stand for kinds that scripts make through their
// subclasses or receive from chipmunk.
template <jsb::Name N>
bool noConstructor(JSContext* cx, unsigned argc, JS::Value*) {
    // Arguments are looked at first: new cp.Shape(1) reports the invalid count, and new cp.Shape()
    // reports that there is no constructor. The class name comes in as a template parameter
    // because a JSNative has no room for data of its own.
    return fail(cx, kClassesFile, N.text, argc != 0 ? kInvalidCount : "No constructor");
}

// A pivot joint from one world point or from an anchor on each body.
bool pivotJointConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Only the count picks the form: four arguments are two bodies and two local anchors, while
    // the other form takes two bodies and one world point. A wrong count such as 2 or 5 also goes
    // to the second form.
    if (argc == 4) {
        return construct<"JSB_cpPivotJoint_constructor", Class::PivotJoint, &cpPivotJointNew2>(cx, argc, vp);
    }
    // Both forms carry the same name, so a failure reads the same to a script whichever was
    // chosen.
    return construct<"JSB_cpPivotJoint_constructor", Class::PivotJoint, &cpPivotJointNew>(cx, argc, vp);
}

}  // namespace

// registerClasses passes the result to JS_InitClass. A class added to the enum without a case here
// would get the null of the default, and would be registered without methods and without an error.
const JSFunctionSpec* methodsOf(Class c) {
    switch (c) {
        case Class::Base: return kBase;
        case Class::Constraint: return kConstraint;
        case Class::GrooveJoint: return kGrooveJoint;
        case Class::SimpleMotor: return kSimpleMotor;
        case Class::PivotJoint: return kPivotJoint;
        case Class::PinJoint: return kPinJoint;
        case Class::SlideJoint: return kSlideJoint;
        case Class::GearJoint: return kGearJoint;
        case Class::DampedRotarySpring: return kDampedRotarySpring;
        case Class::DampedSpring: return kDampedSpring;
        case Class::RatchetJoint: return kRatchetJoint;
        case Class::RotaryLimitJoint: return kRotaryLimitJoint;
        case Class::Arbiter: return kArbiter;
        case Class::Space: return kSpace;
        case Class::Body: return kBody;
        case Class::Shape: return kShape;
        case Class::CircleShape: return kCircleShape;
        case Class::SegmentShape: return kSegmentShape;
        case Class::PolyShape: return kPolyShape;
        default: return nullptr;
    }
}

// The counterpart of methodsOf for JS_InitClass. A new class needs a case in both switches, an
// entry at its place in kClasses and, unless it is a joint, one in parentOf.
JSNative constructorOf(Class c) {
// #K turns the class into text, so CTOR(PinJoint, ...) is named "JSB_cpPinJoint_constructor" and
// makes a Class::PinJoint; the name and the class cannot drift apart.
#define CTOR(K, fn) construct<"JSB_cp" #K "_constructor", Class::K, fn>
    switch (c) {
        case Class::Base: return manual::baseConstructor;
        case Class::Constraint: return noConstructor<"JSB_cpConstraint_constructor">;
        case Class::GrooveJoint: return CTOR(GrooveJoint, &cpGrooveJointNew);
        case Class::SimpleMotor: return CTOR(SimpleMotor, &cpSimpleMotorNew);
        // A separate native is needed because CTOR ties a class to one chipmunk function, and
        // pivot joints have two.
        case Class::PivotJoint: return pivotJointConstructor;
        case Class::PinJoint: return CTOR(PinJoint, &cpPinJointNew);
        case Class::SlideJoint: return CTOR(SlideJoint, &cpSlideJointNew);
        case Class::GearJoint: return CTOR(GearJoint, &cpGearJointNew);
        case Class::DampedRotarySpring: return CTOR(DampedRotarySpring, &cpDampedRotarySpringNew);
        case Class::DampedSpring: return CTOR(DampedSpring, &cpDampedSpringNew);
        case Class::RatchetJoint: return CTOR(RatchetJoint, &cpRatchetJointNew);
        case Class::RotaryLimitJoint: return CTOR(RotaryLimitJoint, &cpRotaryLimitJointNew);
        case Class::Arbiter: return noConstructor<"JSB_cpArbiter_constructor">;
        case Class::Space: return CTOR(Space, &cp6::spaceNew);
        case Class::Body: return manual::bodyConstructor;
        case Class::Shape: return noConstructor<"JSB_cpShape_constructor">;
        case Class::CircleShape: return CTOR(CircleShape, &cp6::circleShapeNew);
        case Class::SegmentShape: return CTOR(SegmentShape, &cp6::segmentShapeNew);
        case Class::PolyShape: return manual::polyShapeConstructor;
        default: return nullptr;
    }
#undef CTOR
}

}  // namespace cpjs
