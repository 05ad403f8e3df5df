// The free functions of cp: chipmunk's calls over handle numbers, vectors and boxes, in the order
// scripts see them (the generated ones by name, then the scalar and the vector ones).
#include <chipmunk/chipmunk.h>

#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"

namespace cpjs {

namespace {

// The shape at a point, null (not 0) when there is none.
ShapeOrNull pointQueryFirst(cpSpace* space, cpVect point, unsigned int layers, uintptr_t group) {
    // The braces wrap the raw cpShape pointer in ShapeOrNull, and that distinct return type is
    // what lets the binding tell this result from an ordinary shape handle. The
    // spacePointQueryFirst entry in the table therefore names this function and not the cp6 one;
    // pointing it straight at cp6 would drop the wrapper. The layers and group filters pass
    // through unchanged.
    return {cp6::spacePointQueryFirst(space, point, layers, group)};
}

// Freeing by handle: the object goes and its number names nothing from then on. Refused while a
// space holds it; a destroyed object may still be freed.
template <Kind K, jsb::Name N>
bool freeByHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    // CallArgs is a view over vp and not a copy: the callee and the return value share the first
    // slot, with the this value and the arguments after it. Writing the return value therefore
    // overwrites the callee, which is one reason to leave it until the work is done.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The engine does not enforce the 1 given for these functions in the table; that number only
    // becomes the function's length property. The count has to be tested here, before args[0] is
    // read. Both bodyFree() and bodyFree(a, b) are turned away, so an extra argument is an error
    // and is not ignored.
    if (args.length() != 1) {
        // N is a template argument, so each instance reports under its own fixed name, for example
        // JSB_cpBodyFree when the call came through bodyFree. A wrong count has its own message,
        // kInvalidCount, while the later failures share kErrorProcessing.
        return fail(cx, kFunctionsFile, N.text, kInvalidCount);
    }
    // The handle is read as a signed number although the records are looked up by an unsigned one.
    // Keeping the sign lets the test below see a negative argument for what it is; after the cast,
    // -1 would look like the large handle 4294967295.
    int32_t id = 0;
    // Conversion comes before the lookup, so the record pointer is fetched only once the argument
    // is settled. Between fetching it and calling release there is nothing but tests on its
    // fields, which keeps the pointer from being held across unrelated work.
    if (!jsval_to_int(cx, args[0], &id)) {
        return fail(cx, kFunctionsFile, N.text, kErrorProcessing);
    }
    // The lookup runs before the sign is tested, so for 0 or a negative argument r is whatever the
    // cast number yields. That value is never dereferenced, because the condition below checks id
    // first and stops there. Keep that order if the tests are rearranged.
    Record* r = record(static_cast<uint32_t>(id));
    // The order of these tests matters, since || stops at the first one that is true. The null
    // test must precede the reads of kind and embedded, and release must stay last because it is
    // the only step that changes anything. With a live body under handle 7, shapeFree(7) passes
    // the first two tests, finds Kind::Body where Kind::Shape is wanted, and fails with release
    // never called. A record marked embedded is refused in the same way. Once release has
    // succeeded, r must not be used again.
    if (id <= 0 || r == nullptr || r->kind != K || r->embedded || !release(static_cast<uint32_t>(id))) {
        // A zero or negative number, an unknown handle, the wrong kind, an embedded record and a
        // refusal by release all give this one error, so a script cannot tell them apart from the
        // message. Freeing the same handle twice also ends here the second time, because the
        // number no longer names a record.
        return fail(cx, kFunctionsFile, N.text, kErrorProcessing);
    }
    // The return slot still holds the callee at this point. Without this line a successful call
    // would hand the function object itself back to the script.
    args.rval().setUndefined();
    // True tells the engine that the native finished normally. Any path that has reported an error
    // must return fail's result instead, as the ones above do.
    return true;
}

// This wrapper and the three after it give each instance of freeByHandle a plain name with the
// signature the engine expects. A plain name also has no comma in it, so it can go to the JS_FN
// macro as it stands, whereas the template with its two arguments would be split by the
// preprocessor.
bool spaceFree(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The two template arguments must agree: the kind decides which handles are accepted, and the
    // string is only used for error reports. A mismatch would compile and then blame the wrong
    // function.
    return freeByHandle<Kind::Space, "JSB_cpSpaceFree">(cx, argc, vp);
}
// A script that added the body to a space has to call spaceRemoveBody before this, otherwise the
// free is refused and the body stays. Calling bodyDestroy first is allowed but does not replace
// this call, as the handle is given up only here.
bool bodyFree(JSContext* cx, unsigned argc, JS::Value* vp) {
    return freeByHandle<Kind::Body, "JSB_cpBodyFree">(cx, argc, vp);
}
// All shapes share Kind::Shape, whether circle, segment or polygon. The finer Sub value that the
// table uses for calls such as circleShapeGetRadius is not looked at here, so one free function
// serves them all. A shape in a space must first be taken out of it with the matching remove call.
bool shapeFree(JSContext* cx, unsigned argc, JS::Value* vp) {
    return freeByHandle<Kind::Shape, "JSB_cpShapeFree">(cx, argc, vp);
}
// Joints, springs and motors are all Kind::Constraint, so what pinJointNew, dampedSpringNew or
// simpleMotorNew returns is freed through this one function. A new constraint type needs no free
// function of its own as long as its record carries that kind. As with bodies and shapes,
// spaceRemoveConstraint comes first if it was added to a space.
bool constraintFree(JSContext* cx, unsigned argc, JS::Value* vp) {
    return freeByHandle<Kind::Constraint, "JSB_cpConstraintFree">(cx, argc, vp);
}

// A pivot joint from a world point (3 arguments) or from an anchor on each body (4).
bool pivotJointNew(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Only a count of exactly 4 selects the two-anchor form. Every other count, such as 2 or 5 as
    // well as the expected 3, goes to the world-point form below, so this function has no error
    // path of its own.
    if (argc == 4) {
        // Both branches pass the same name, so an error is reported under the function the script
        // called even though cpPivotJointNew2 does the work here. The table's separate
        // pivotJointNew2 entry binds the same chipmunk call under its own name. The made wrapper
        // goes round constructors that return a new object; getters that return an existing one,
        // such as bodyGetSpace, are bound without it.
        return function<"JSB_cpPivotJointNew", made<&cpPivotJointNew2>>(cx, argc, vp);
    }
    // Chipmunk turns the single world point into one anchor per body from where the bodies are at
    // the time of the call, so they must be placed first. For unrotated bodies at (0, 0) and (10,
    // 0), a pivot of (5, 0) gives the anchors (5, 0) and (-5, 0). Passing those two anchors to the
    // four-argument form makes an equivalent joint.
    return function<"JSB_cpPivotJointNew", made<&cpPivotJointNew>>(cx, argc, vp);
}

}  // namespace

// With these flags the functions show up when a script enumerates the object, but cannot be
// reassigned or deleted. Assigning to one is ignored in sloppy code and throws a TypeError in
// strict code, so scripts cannot patch a binding in place.
#define ATTRS (JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)
// The parentheses round function<...> keep JS_FN from splitting it at its commas, and __VA_OPT__
// adds a comma only when a Sub is given. FN("vadd", "JSB_cpvadd", &cpvadd) thus becomes
// function<"JSB_cpvadd", &cpvadd> with the length arity<&cpvadd>(), while the pinJointGetDist
// entry gains Sub::PinJoint as a third template argument. The impl argument must itself have no
// bare comma; made<&cp6::bodyNew> is fine.
#define FN(script, native, impl, ...) \
    JS_FN(script, (function<native, impl __VA_OPT__(, ) __VA_ARGS__>), arity<impl>(), ATTRS)

// Entries that parse their own arguments, the four frees and pivotJointNew, use JS_FN with a
// length written by hand; the others use FN. Accessors that fit one shape or constraint type name
// its Sub, because the C signature takes any cpShape or cpConstraint. Names do not always match:
// arbiterTotalImpulseWithFriction is bound to cpArbiterTotalImpulse, while arbiterTotalImpulse
// goes to a cp6 function. Adding, removing, destroying and stepping use wrappers such as addBody,
// not chipmunk's own calls, and new entries of that sort should do likewise. JS_FS_END must stay
// last, as the engine reads until it.
const JSFunctionSpec kGeneratedFunctions[] = {
    FN("arbiterGetCount", "JSB_cpArbiterGetCount", &cpArbiterGetCount),
    FN("arbiterGetDepth", "JSB_cpArbiterGetDepth", &cp6::arbiterGetDepth),
    FN("arbiterGetElasticity", "JSB_cpArbiterGetElasticity", &cpArbiterGetRestitution),
    FN("arbiterGetFriction", "JSB_cpArbiterGetFriction", &cpArbiterGetFriction),
    FN("arbiterGetNormal", "JSB_cpArbiterGetNormal", &cp6::arbiterGetNormal),
    FN("arbiterGetPoint", "JSB_cpArbiterGetPoint", &cp6::arbiterGetPoint),
    FN("arbiterGetSurfaceVelocity", "JSB_cpArbiterGetSurfaceVelocity", &cpArbiterGetSurfaceVelocity),
    FN("arbiterIgnore", "JSB_cpArbiterIgnore", &cp6::arbiterIgnore),
    FN("arbiterIsFirstContact", "JSB_cpArbiterIsFirstContact", &cpArbiterIsFirstContact),
    FN("arbiterSetElasticity", "JSB_cpArbiterSetElasticity", &cp6::arbiterSetElasticity),
    FN("arbiterSetFriction", "JSB_cpArbiterSetFriction", &cp6::arbiterSetFriction),
    FN("arbiterSetSurfaceVelocity", "JSB_cpArbiterSetSurfaceVelocity", &cpArbiterSetSurfaceVelocity),
    FN("arbiterTotalImpulse", "JSB_cpArbiterTotalImpulse", &cp6::arbiterTotalImpulse),
    FN("arbiterTotalImpulseWithFriction", "JSB_cpArbiterTotalImpulseWithFriction", &cpArbiterTotalImpulse),
    FN("arbiterTotalKE", "JSB_cpArbiterTotalKE", &cpArbiterTotalKE),
    FN("areaForCircle", "JSB_cpAreaForCircle", &cpAreaForCircle),
    FN("areaForSegment", "JSB_cpAreaForSegment", &cpAreaForSegment),
    FN("bBArea", "JSB_cpBBArea", &cpBBArea),
    FN("bBClampVect", "JSB_cpBBClampVect", &cpBBClampVect),
    FN("bBContainsBB", "JSB_cpBBContainsBB", &cpBBContainsBB),
    FN("bBContainsVect", "JSB_cpBBContainsVect", &cpBBContainsVect),
    FN("bBExpand", "JSB_cpBBExpand", &cpBBExpand),
    FN("bBIntersects", "JSB_cpBBIntersects", &cpBBIntersects),
    FN("bBIntersectsSegment", "JSB_cpBBIntersectsSegment", &cpBBIntersectsSegment),
    FN("bBMerge", "JSB_cpBBMerge", &cpBBMerge),
    FN("bBMergedArea", "JSB_cpBBMergedArea", &cpBBMergedArea),
    FN("bBNew", "JSB_cpBBNew", &cpBBNew),
    FN("bBNewForCircle", "JSB_cpBBNewForCircle", &cpBBNewForCircle),
    FN("bBSegmentQuery", "JSB_cpBBSegmentQuery", &cpBBSegmentQuery),
    FN("bBWrapVect", "JSB_cpBBWrapVect", &cpBBWrapVect),
    FN("bodyActivate", "JSB_cpBodyActivate", &cp6::bodyActivate),
    FN("bodyActivateStatic", "JSB_cpBodyActivateStatic", &cp6::bodyActivateStatic),
    FN("bodyApplyForce", "JSB_cpBodyApplyForce", &cp6::bodyApplyForce),
    FN("bodyApplyImpulse", "JSB_cpBodyApplyImpulse", &cp6::bodyApplyImpulse),
    FN("bodyDestroy", "JSB_cpBodyDestroy", &destroyBody),
    JS_FN("bodyFree", bodyFree, 1, ATTRS),
    FN("bodyGetAngVel", "JSB_cpBodyGetAngVel", &cp6::bodyGetAngVel),
    FN("bodyGetAngVelLimit", "JSB_cpBodyGetAngVelLimit", &cp6::bodyGetAngVelLimit),
    FN("bodyGetAngle", "JSB_cpBodyGetAngle", &cp6::bodyGetAngle),
    FN("bodyGetForce", "JSB_cpBodyGetForce", &cp6::bodyGetForce),
    FN("bodyGetMass", "JSB_cpBodyGetMass", &cp6::bodyGetMass),
    FN("bodyGetMoment", "JSB_cpBodyGetMoment", &cp6::bodyGetMoment),
    FN("bodyGetPos", "JSB_cpBodyGetPos", &cp6::bodyGetPos),
    FN("bodyGetRot", "JSB_cpBodyGetRot", &cp6::bodyGetRot),
    FN("bodyGetSpace", "JSB_cpBodyGetSpace", &cp6::bodyGetSpace),
    FN("bodyGetTorque", "JSB_cpBodyGetTorque", &cp6::bodyGetTorque),
    FN("bodyGetVel", "JSB_cpBodyGetVel", &cp6::bodyGetVel),
    FN("bodyGetVelAtLocalPoint", "JSB_cpBodyGetVelAtLocalPoint", &cp6::bodyGetVelAtLocalPoint),
    FN("bodyGetVelAtWorldPoint", "JSB_cpBodyGetVelAtWorldPoint", &cp6::bodyGetVelAtWorldPoint),
    FN("bodyGetVelLimit", "JSB_cpBodyGetVelLimit", &cp6::bodyGetVelLimit),
    FN("bodyInit", "JSB_cpBodyInit", &cp6::bodyInit),
    FN("bodyInitStatic", "JSB_cpBodyInitStatic", &cp6::bodyInitStatic),
    FN("bodyIsRogue", "JSB_cpBodyIsRogue", &cp6::bodyIsRogue),
    FN("bodyIsSleeping", "JSB_cpBodyIsSleeping", &cp6::bodyIsSleeping),
    FN("bodyIsStatic", "JSB_cpBodyIsStatic", &cp6::bodyIsStatic),
    FN("bodyKineticEnergy", "JSB_cpBodyKineticEnergy", &cp6::bodyKineticEnergy),
    FN("bodyLocal2World", "JSB_cpBodyLocal2World", &cp6::bodyLocal2World),
    FN("bodyNew", "JSB_cpBodyNew", made<&cp6::bodyNew>),
    FN("bodyNewStatic", "JSB_cpBodyNewStatic", made<&cp6::bodyNewStatic>),
    FN("bodyResetForces", "JSB_cpBodyResetForces", &cp6::bodyResetForces),
    FN("bodySetAngVel", "JSB_cpBodySetAngVel", &cp6::bodySetAngVel),
    FN("bodySetAngVelLimit", "JSB_cpBodySetAngVelLimit", &cp6::bodySetAngVelLimit),
    FN("bodySetAngle", "JSB_cpBodySetAngle", &cp6::bodySetAngle),
    FN("bodySetForce", "JSB_cpBodySetForce", &cp6::bodySetForce),
    FN("bodySetMass", "JSB_cpBodySetMass", &cp6::bodySetMass),
    FN("bodySetMoment", "JSB_cpBodySetMoment", &cp6::bodySetMoment),
    FN("bodySetPos", "JSB_cpBodySetPos", &cp6::bodySetPos),
    FN("bodySetTorque", "JSB_cpBodySetTorque", &cp6::bodySetTorque),
    FN("bodySetVel", "JSB_cpBodySetVel", &cp6::bodySetVel),
    FN("bodySetVelLimit", "JSB_cpBodySetVelLimit", &cp6::bodySetVelLimit),
    FN("bodySleep", "JSB_cpBodySleep", &cp6::bodySleep),
    FN("bodySleepWithGroup", "JSB_cpBodySleepWithGroup", &cp6::bodySleepWithGroup),
    FN("bodyUpdatePosition", "JSB_cpBodyUpdatePosition", &cp6::bodyUpdatePosition),
    FN("bodyUpdateVelocity", "JSB_cpBodyUpdateVelocity", &cp6::bodyUpdateVelocity),
    FN("bodyWorld2Local", "JSB_cpBodyWorld2Local", &cp6::bodyWorld2Local),
    FN("boxShapeNew", "JSB_cpBoxShapeNew", made<&cp6::boxShapeNew>),
    FN("boxShapeNew2", "JSB_cpBoxShapeNew2", made<&cp6::boxShapeNew2>),
    FN("circleShapeGetOffset", "JSB_cpCircleShapeGetOffset", &cpCircleShapeGetOffset, Sub::Circle),
    FN("circleShapeGetRadius", "JSB_cpCircleShapeGetRadius", &cpCircleShapeGetRadius, Sub::Circle),
    FN("circleShapeNew", "JSB_cpCircleShapeNew", made<&cp6::circleShapeNew>),
    FN("constraintActivateBodies", "JSB_cpConstraintActivateBodies", &cp6::constraintActivateBodies),
    FN("constraintDestroy", "JSB_cpConstraintDestroy", &destroyConstraint),
    JS_FN("constraintFree", constraintFree, 1, ATTRS),
    FN("constraintGetA", "JSB_cpConstraintGetA", &cpConstraintGetBodyA),
    FN("constraintGetB", "JSB_cpConstraintGetB", &cpConstraintGetBodyB),
    FN("constraintGetErrorBias", "JSB_cpConstraintGetErrorBias", &cpConstraintGetErrorBias),
    FN("constraintGetImpulse", "JSB_cpConstraintGetImpulse", &cpConstraintGetImpulse),
    FN("constraintGetMaxBias", "JSB_cpConstraintGetMaxBias", &cpConstraintGetMaxBias),
    FN("constraintGetMaxForce", "JSB_cpConstraintGetMaxForce", &cpConstraintGetMaxForce),
    FN("constraintGetSpace", "JSB_cpConstraintGetSpace", &cpConstraintGetSpace),
    FN("constraintSetErrorBias", "JSB_cpConstraintSetErrorBias", &cp6::constraintSetErrorBias),
    FN("constraintSetMaxBias", "JSB_cpConstraintSetMaxBias", &cp6::constraintSetMaxBias),
    FN("constraintSetMaxForce", "JSB_cpConstraintSetMaxForce", &cp6::constraintSetMaxForce),
    FN("dampedRotarySpringGetDamping", "JSB_cpDampedRotarySpringGetDamping", &cpDampedRotarySpringGetDamping, Sub::DampedRotarySpring),
    FN("dampedRotarySpringGetRestAngle", "JSB_cpDampedRotarySpringGetRestAngle", &cpDampedRotarySpringGetRestAngle, Sub::DampedRotarySpring),
    FN("dampedRotarySpringGetStiffness", "JSB_cpDampedRotarySpringGetStiffness", &cpDampedRotarySpringGetStiffness, Sub::DampedRotarySpring),
    FN("dampedRotarySpringNew", "JSB_cpDampedRotarySpringNew", made<&cpDampedRotarySpringNew>),
    FN("dampedRotarySpringSetDamping", "JSB_cpDampedRotarySpringSetDamping", &cpDampedRotarySpringSetDamping, Sub::DampedRotarySpring),
    FN("dampedRotarySpringSetRestAngle", "JSB_cpDampedRotarySpringSetRestAngle", &cpDampedRotarySpringSetRestAngle, Sub::DampedRotarySpring),
    FN("dampedRotarySpringSetStiffness", "JSB_cpDampedRotarySpringSetStiffness", &cpDampedRotarySpringSetStiffness, Sub::DampedRotarySpring),
    FN("dampedSpringGetAnchr1", "JSB_cpDampedSpringGetAnchr1", &cpDampedSpringGetAnchorA, Sub::DampedSpring),
    FN("dampedSpringGetAnchr2", "JSB_cpDampedSpringGetAnchr2", &cpDampedSpringGetAnchorB, Sub::DampedSpring),
    FN("dampedSpringGetDamping", "JSB_cpDampedSpringGetDamping", &cpDampedSpringGetDamping, Sub::DampedSpring),
    FN("dampedSpringGetRestLength", "JSB_cpDampedSpringGetRestLength", &cpDampedSpringGetRestLength, Sub::DampedSpring),
    FN("dampedSpringGetStiffness", "JSB_cpDampedSpringGetStiffness", &cpDampedSpringGetStiffness, Sub::DampedSpring),
    FN("dampedSpringNew", "JSB_cpDampedSpringNew", made<&cpDampedSpringNew>),
    FN("dampedSpringSetAnchr1", "JSB_cpDampedSpringSetAnchr1", &cpDampedSpringSetAnchorA, Sub::DampedSpring),
    FN("dampedSpringSetAnchr2", "JSB_cpDampedSpringSetAnchr2", &cpDampedSpringSetAnchorB, Sub::DampedSpring),
    FN("dampedSpringSetDamping", "JSB_cpDampedSpringSetDamping", &cpDampedSpringSetDamping, Sub::DampedSpring),
    FN("dampedSpringSetRestLength", "JSB_cpDampedSpringSetRestLength", &cpDampedSpringSetRestLength, Sub::DampedSpring),
    FN("dampedSpringSetStiffness", "JSB_cpDampedSpringSetStiffness", &cpDampedSpringSetStiffness, Sub::DampedSpring),
    FN("gearJointGetPhase", "JSB_cpGearJointGetPhase", &cpGearJointGetPhase, Sub::GearJoint),
    FN("gearJointGetRatio", "JSB_cpGearJointGetRatio", &cpGearJointGetRatio, Sub::GearJoint),
    FN("gearJointNew", "JSB_cpGearJointNew", made<&cpGearJointNew>),
    FN("gearJointSetPhase", "JSB_cpGearJointSetPhase", &cpGearJointSetPhase, Sub::GearJoint),
    FN("gearJointSetRatio", "JSB_cpGearJointSetRatio", &cpGearJointSetRatio, Sub::GearJoint),
    FN("grooveJointGetAnchr2", "JSB_cpGrooveJointGetAnchr2", &cpGrooveJointGetAnchorB, Sub::GrooveJoint),
    FN("grooveJointGetGrooveA", "JSB_cpGrooveJointGetGrooveA", &cpGrooveJointGetGrooveA, Sub::GrooveJoint),
    FN("grooveJointGetGrooveB", "JSB_cpGrooveJointGetGrooveB", &cpGrooveJointGetGrooveB, Sub::GrooveJoint),
    FN("grooveJointNew", "JSB_cpGrooveJointNew", made<&cpGrooveJointNew>),
    FN("grooveJointSetAnchr2", "JSB_cpGrooveJointSetAnchr2", &cpGrooveJointSetAnchorB, Sub::GrooveJoint),
    FN("grooveJointSetGrooveA", "JSB_cpGrooveJointSetGrooveA", &cpGrooveJointSetGrooveA, Sub::GrooveJoint),
    FN("grooveJointSetGrooveB", "JSB_cpGrooveJointSetGrooveB", &cpGrooveJointSetGrooveB, Sub::GrooveJoint),
    FN("initChipmunk", "JSB_cpInitChipmunk", &cp6::initChipmunk),
    FN("momentForBox", "JSB_cpMomentForBox", &cpMomentForBox),
    FN("momentForBox2", "JSB_cpMomentForBox2", &cpMomentForBox2),
    FN("momentForCircle", "JSB_cpMomentForCircle", &cpMomentForCircle),
    FN("momentForSegment", "JSB_cpMomentForSegment", &cp6::momentForSegment),
    FN("pinJointGetAnchr1", "JSB_cpPinJointGetAnchr1", &cpPinJointGetAnchorA, Sub::PinJoint),
    FN("pinJointGetAnchr2", "JSB_cpPinJointGetAnchr2", &cpPinJointGetAnchorB, Sub::PinJoint),
    FN("pinJointGetDist", "JSB_cpPinJointGetDist", &cpPinJointGetDist, Sub::PinJoint),
    FN("pinJointNew", "JSB_cpPinJointNew", made<&cpPinJointNew>),
    FN("pinJointSetAnchr1", "JSB_cpPinJointSetAnchr1", &cpPinJointSetAnchorA, Sub::PinJoint),
    FN("pinJointSetAnchr2", "JSB_cpPinJointSetAnchr2", &cpPinJointSetAnchorB, Sub::PinJoint),
    FN("pinJointSetDist", "JSB_cpPinJointSetDist", &cpPinJointSetDist, Sub::PinJoint),
    FN("pivotJointGetAnchr1", "JSB_cpPivotJointGetAnchr1", &cpPivotJointGetAnchorA, Sub::PivotJoint),
    FN("pivotJointGetAnchr2", "JSB_cpPivotJointGetAnchr2", &cpPivotJointGetAnchorB, Sub::PivotJoint),
    JS_FN("pivotJointNew", pivotJointNew, 3, ATTRS),
    FN("pivotJointNew2", "JSB_cpPivotJointNew2", made<&cpPivotJointNew2>),
    FN("pivotJointSetAnchr1", "JSB_cpPivotJointSetAnchr1", &cpPivotJointSetAnchorA, Sub::PivotJoint),
    FN("pivotJointSetAnchr2", "JSB_cpPivotJointSetAnchr2", &cpPivotJointSetAnchorB, Sub::PivotJoint),
    FN("polyShapeGetNumVerts", "JSB_cpPolyShapeGetNumVerts", &cp6::polyShapeGetNumVerts, Sub::Poly),
    FN("polyShapeGetVert", "JSB_cpPolyShapeGetVert", &cp6::polyShapeGetVert, Sub::Poly),
    FN("ratchetJointGetAngle", "JSB_cpRatchetJointGetAngle", &cpRatchetJointGetAngle, Sub::RatchetJoint),
    FN("ratchetJointGetPhase", "JSB_cpRatchetJointGetPhase", &cpRatchetJointGetPhase, Sub::RatchetJoint),
    FN("ratchetJointGetRatchet", "JSB_cpRatchetJointGetRatchet", &cpRatchetJointGetRatchet, Sub::RatchetJoint),
    FN("ratchetJointNew", "JSB_cpRatchetJointNew", made<&cpRatchetJointNew>),
    FN("ratchetJointSetAngle", "JSB_cpRatchetJointSetAngle", &cpRatchetJointSetAngle, Sub::RatchetJoint),
    FN("ratchetJointSetPhase", "JSB_cpRatchetJointSetPhase", &cpRatchetJointSetPhase, Sub::RatchetJoint),
    FN("ratchetJointSetRatchet", "JSB_cpRatchetJointSetRatchet", &cpRatchetJointSetRatchet, Sub::RatchetJoint),
    FN("resetShapeIdCounter", "JSB_cpResetShapeIdCounter", &cp6::resetShapeIdCounter),
    FN("rotaryLimitJointGetMax", "JSB_cpRotaryLimitJointGetMax", &cpRotaryLimitJointGetMax, Sub::RotaryLimitJoint),
    FN("rotaryLimitJointGetMin", "JSB_cpRotaryLimitJointGetMin", &cpRotaryLimitJointGetMin, Sub::RotaryLimitJoint),
    FN("rotaryLimitJointNew", "JSB_cpRotaryLimitJointNew", made<&cpRotaryLimitJointNew>),
    FN("rotaryLimitJointSetMax", "JSB_cpRotaryLimitJointSetMax", &cpRotaryLimitJointSetMax, Sub::RotaryLimitJoint),
    FN("rotaryLimitJointSetMin", "JSB_cpRotaryLimitJointSetMin", &cpRotaryLimitJointSetMin, Sub::RotaryLimitJoint),
    FN("segmentShapeGetA", "JSB_cpSegmentShapeGetA", &cpSegmentShapeGetA, Sub::Segment),
    FN("segmentShapeGetB", "JSB_cpSegmentShapeGetB", &cpSegmentShapeGetB, Sub::Segment),
    FN("segmentShapeGetNormal", "JSB_cpSegmentShapeGetNormal", &cpSegmentShapeGetNormal, Sub::Segment),
    FN("segmentShapeGetRadius", "JSB_cpSegmentShapeGetRadius", &cpSegmentShapeGetRadius, Sub::Segment),
    FN("segmentShapeNew", "JSB_cpSegmentShapeNew", made<&cp6::segmentShapeNew>),
    FN("segmentShapeSetNeighbors", "JSB_cpSegmentShapeSetNeighbors", &cpSegmentShapeSetNeighbors, Sub::Segment),
    FN("shapeCacheBB", "JSB_cpShapeCacheBB", &cp6::shapeCacheBB),
    FN("shapeDestroy", "JSB_cpShapeDestroy", &destroyShape),
    JS_FN("shapeFree", shapeFree, 1, ATTRS),
    FN("shapeGetBB", "JSB_cpShapeGetBB", &cp6::shapeGetBB),
    FN("shapeGetBody", "JSB_cpShapeGetBody", &cp6::shapeGetBody),
    FN("shapeGetCollisionType", "JSB_cpShapeGetCollisionType", &cp6::shapeGetCollisionType),
    FN("shapeGetElasticity", "JSB_cpShapeGetElasticity", &cp6::shapeGetElasticity),
    FN("shapeGetFriction", "JSB_cpShapeGetFriction", &cp6::shapeGetFriction),
    FN("shapeGetGroup", "JSB_cpShapeGetGroup", &cp6::shapeGetGroup),
    FN("shapeGetLayers", "JSB_cpShapeGetLayers", &cp6::shapeGetLayers),
    FN("shapeGetSensor", "JSB_cpShapeGetSensor", &cp6::shapeGetSensor),
    FN("shapeGetSpace", "JSB_cpShapeGetSpace", &cp6::shapeGetSpace),
    FN("shapeGetSurfaceVelocity", "JSB_cpShapeGetSurfaceVelocity", &cp6::shapeGetSurfaceVelocity),
    FN("shapePointQuery", "JSB_cpShapePointQuery", &cp6::shapePointQuery),
    FN("shapeSetBody", "JSB_cpShapeSetBody", &cp6::shapeSetBody),
    FN("shapeSetCollisionType", "JSB_cpShapeSetCollisionType", &cp6::shapeSetCollisionType),
    FN("shapeSetElasticity", "JSB_cpShapeSetElasticity", &cp6::shapeSetElasticity),
    FN("shapeSetFriction", "JSB_cpShapeSetFriction", &cp6::shapeSetFriction),
    FN("shapeSetGroup", "JSB_cpShapeSetGroup", &cp6::shapeSetGroup),
    FN("shapeSetLayers", "JSB_cpShapeSetLayers", &cp6::shapeSetLayers),
    FN("shapeSetSensor", "JSB_cpShapeSetSensor", &cp6::shapeSetSensor),
    FN("shapeSetSurfaceVelocity", "JSB_cpShapeSetSurfaceVelocity", &cp6::shapeSetSurfaceVelocity),
    FN("shapeUpdate", "JSB_cpShapeUpdate", &cp6::shapeUpdate),
    FN("simpleMotorGetRate", "JSB_cpSimpleMotorGetRate", &cpSimpleMotorGetRate, Sub::SimpleMotor),
    FN("simpleMotorNew", "JSB_cpSimpleMotorNew", made<&cpSimpleMotorNew>),
    FN("simpleMotorSetRate", "JSB_cpSimpleMotorSetRate", &cpSimpleMotorSetRate, Sub::SimpleMotor),
    FN("slideJointGetAnchr1", "JSB_cpSlideJointGetAnchr1", &cpSlideJointGetAnchorA, Sub::SlideJoint),
    FN("slideJointGetAnchr2", "JSB_cpSlideJointGetAnchr2", &cpSlideJointGetAnchorB, Sub::SlideJoint),
    FN("slideJointGetMax", "JSB_cpSlideJointGetMax", &cpSlideJointGetMax, Sub::SlideJoint),
    FN("slideJointGetMin", "JSB_cpSlideJointGetMin", &cpSlideJointGetMin, Sub::SlideJoint),
    FN("slideJointNew", "JSB_cpSlideJointNew", made<&cpSlideJointNew>),
    FN("slideJointSetAnchr1", "JSB_cpSlideJointSetAnchr1", &cpSlideJointSetAnchorA, Sub::SlideJoint),
    FN("slideJointSetAnchr2", "JSB_cpSlideJointSetAnchr2", &cpSlideJointSetAnchorB, Sub::SlideJoint),
    FN("slideJointSetMax", "JSB_cpSlideJointSetMax", &cpSlideJointSetMax, Sub::SlideJoint),
    FN("slideJointSetMin", "JSB_cpSlideJointSetMin", &cpSlideJointSetMin, Sub::SlideJoint),
    FN("spaceActivateShapesTouchingShape", "JSB_cpSpaceActivateShapesTouchingShape", &cp6::spaceActivateShapesTouchingShape),
    FN("spaceAddBody", "JSB_cpSpaceAddBody", &addBody),
    FN("spaceAddConstraint", "JSB_cpSpaceAddConstraint", &addConstraint),
    FN("spaceAddShape", "JSB_cpSpaceAddShape", &addShape),
    FN("spaceAddStaticShape", "JSB_cpSpaceAddStaticShape", &addStaticShape),
    FN("spaceContainsBody", "JSB_cpSpaceContainsBody", &cp6::spaceContainsBody),
    FN("spaceContainsConstraint", "JSB_cpSpaceContainsConstraint", &cp6::spaceContainsConstraint),
    FN("spaceContainsShape", "JSB_cpSpaceContainsShape", &cp6::spaceContainsShape),
    FN("spaceDestroy", "JSB_cpSpaceDestroy", &destroySpace),
    JS_FN("spaceFree", spaceFree, 1, ATTRS),
    FN("spaceGetCollisionBias", "JSB_cpSpaceGetCollisionBias", &cpSpaceGetCollisionBias),
    FN("spaceGetCollisionPersistence", "JSB_cpSpaceGetCollisionPersistence", &cpSpaceGetCollisionPersistence),
    FN("spaceGetCollisionSlop", "JSB_cpSpaceGetCollisionSlop", &cpSpaceGetCollisionSlop),
    FN("spaceGetCurrentTimeStep", "JSB_cpSpaceGetCurrentTimeStep", &cpSpaceGetCurrentTimeStep),
    FN("spaceGetDamping", "JSB_cpSpaceGetDamping", &cpSpaceGetDamping),
    FN("spaceGetEnableContactGraph", "JSB_cpSpaceGetEnableContactGraph", &cp6::spaceGetEnableContactGraph),
    FN("spaceGetGravity", "JSB_cpSpaceGetGravity", &cpSpaceGetGravity),
    FN("spaceGetIdleSpeedThreshold", "JSB_cpSpaceGetIdleSpeedThreshold", &cpSpaceGetIdleSpeedThreshold),
    FN("spaceGetIterations", "JSB_cpSpaceGetIterations", &cpSpaceGetIterations),
    FN("spaceGetSleepTimeThreshold", "JSB_cpSpaceGetSleepTimeThreshold", &cpSpaceGetSleepTimeThreshold),
    FN("spaceGetStaticBody", "JSB_cpSpaceGetStaticBody", &cpSpaceGetStaticBody),
    FN("spaceInit", "JSB_cpSpaceInit", &spaceInit),
    FN("spaceIsLocked", "JSB_cpSpaceIsLocked", &cp6::spaceIsLocked),
    FN("spaceNew", "JSB_cpSpaceNew", made<&cp6::spaceNew>),
    FN("spacePointQueryFirst", "JSB_cpSpacePointQueryFirst", &pointQueryFirst),
    FN("spaceReindexShape", "JSB_cpSpaceReindexShape", &cp6::spaceReindexShape),
    FN("spaceReindexShapesForBody", "JSB_cpSpaceReindexShapesForBody", &cp6::spaceReindexShapesForBody),
    FN("spaceReindexStatic", "JSB_cpSpaceReindexStatic", &cp6::spaceReindexStatic),
    FN("spaceRemoveBody", "JSB_cpSpaceRemoveBody", &removeBody),
    FN("spaceRemoveConstraint", "JSB_cpSpaceRemoveConstraint", &removeConstraint),
    FN("spaceRemoveShape", "JSB_cpSpaceRemoveShape", &removeShape),
    FN("spaceRemoveStaticShape", "JSB_cpSpaceRemoveStaticShape", &removeStaticShape),
    FN("spaceSetCollisionBias", "JSB_cpSpaceSetCollisionBias", &cpSpaceSetCollisionBias),
    FN("spaceSetCollisionPersistence", "JSB_cpSpaceSetCollisionPersistence", &cpSpaceSetCollisionPersistence),
    FN("spaceSetCollisionSlop", "JSB_cpSpaceSetCollisionSlop", &cpSpaceSetCollisionSlop),
    FN("spaceSetDamping", "JSB_cpSpaceSetDamping", &cp6::spaceSetDamping),
    FN("spaceSetEnableContactGraph", "JSB_cpSpaceSetEnableContactGraph", &cp6::spaceSetEnableContactGraph),
    FN("spaceSetGravity", "JSB_cpSpaceSetGravity", &cp6::spaceSetGravity),
    FN("spaceSetIdleSpeedThreshold", "JSB_cpSpaceSetIdleSpeedThreshold", &cpSpaceSetIdleSpeedThreshold),
    FN("spaceSetIterations", "JSB_cpSpaceSetIterations", &cp6::spaceSetIterations),
    FN("spaceSetSleepTimeThreshold", "JSB_cpSpaceSetSleepTimeThreshold", &cpSpaceSetSleepTimeThreshold),
    FN("spaceStep", "JSB_cpSpaceStep", &stepSpace),
    FN("spaceUseSpatialHash", "JSB_cpSpaceUseSpatialHash", &cp6::spaceUseSpatialHash),
    FN("fabs", "JSB_cpfabs", &cpfabs),
    FN("fclamp", "JSB_cpfclamp", &cpfclamp),
    FN("fclamp01", "JSB_cpfclamp01", &cpfclamp01),
    FN("flerp", "JSB_cpflerp", &cpflerp),
    FN("flerpconst", "JSB_cpflerpconst", &cpflerpconst),
    FN("fmax", "JSB_cpfmax", &cpfmax),
    FN("fmin", "JSB_cpfmin", &cpfmin),
    FN("vadd", "JSB_cpvadd", &cpvadd),
    FN("vclamp", "JSB_cpvclamp", &cpvclamp),
    FN("vcross", "JSB_cpvcross", &cpvcross),
    FN("vdist", "JSB_cpvdist", &cpvdist),
    FN("vdistsq", "JSB_cpvdistsq", &cpvdistsq),
    FN("vdot", "JSB_cpvdot", &cpvdot),
    FN("veql", "JSB_cpveql", &cpveql),
    FN("vforangle", "JSB_cpvforangle", &cpvforangle),
    FN("vlength", "JSB_cpvlength", &cpvlength),
    FN("vlengthsq", "JSB_cpvlengthsq", &cpvlengthsq),
    FN("vlerp", "JSB_cpvlerp", &cpvlerp),
    FN("vlerpconst", "JSB_cpvlerpconst", &cpvlerpconst),
    FN("vmult", "JSB_cpvmult", &cpvmult),
    FN("vnear", "JSB_cpvnear", &cpvnear),
    FN("vneg", "JSB_cpvneg", &cpvneg),
    FN("vnormalize", "JSB_cpvnormalize", &cpvnormalize),
    FN("vnormalize_safe", "JSB_cpvnormalize_safe", &cpvnormalize),
    FN("vperp", "JSB_cpvperp", &cpvperp),
    FN("vproject", "JSB_cpvproject", &cpvproject),
    FN("vrotate", "JSB_cpvrotate", &cpvrotate),
    FN("vrperp", "JSB_cpvrperp", &cpvrperp),
    FN("vslerp", "JSB_cpvslerp", &cpvslerp),
    FN("vslerpconst", "JSB_cpvslerpconst", &cpvslerpconst),
    FN("vsub", "JSB_cpvsub", &cpvsub),
    FN("vtoangle", "JSB_cpvtoangle", &cpvtoangle),
    FN("vunrotate", "JSB_cpvunrotate", &cpvunrotate),
    JS_FS_END,
};

#undef FN
#undef ATTRS

}  // namespace cpjs
