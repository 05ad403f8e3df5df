// The surface of cp: the classes in their order with their parents and method tables (lengths
// included), the 283 functions with their declared lengths, and which names scripts can replace.
var CLASSES = [
    ["Base", null,
     "getHandle/0 setHandle/1"],
    ["Constraint", "Base",
     "activateBodies/0 destroy/0 getA/0 getB/0 getErrorBias/0 getImpulse/0 getMaxBias/0 getMaxForce/0 getSpace/0 setErrorBias/1 setMaxBias/1 setMaxForce/1"],
    ["GrooveJoint", "Constraint",
     "getAnchr2/0 getGrooveA/0 getGrooveB/0 setAnchr2/1 setGrooveA/1 setGrooveB/1"],
    ["SimpleMotor", "Constraint",
     "getRate/0 setRate/1"],
    ["PivotJoint", "Constraint",
     "getAnchr1/0 getAnchr2/0 setAnchr1/1 setAnchr2/1"],
    ["PinJoint", "Constraint",
     "getAnchr1/0 getAnchr2/0 getDist/0 setAnchr1/1 setAnchr2/1 setDist/1"],
    ["SlideJoint", "Constraint",
     "getAnchr1/0 getAnchr2/0 getMax/0 getMin/0 setAnchr1/1 setAnchr2/1 setMax/1 setMin/1"],
    ["GearJoint", "Constraint",
     "getPhase/0 getRatio/0 setPhase/1 setRatio/1"],
    ["DampedRotarySpring", "Constraint",
     "getDamping/0 getRestAngle/0 getStiffness/0 setDamping/1 setRestAngle/1 setStiffness/1"],
    ["DampedSpring", "Constraint",
     "getAnchr1/0 getAnchr2/0 getDamping/0 getRestLength/0 getStiffness/0 setAnchr1/1 setAnchr2/1 setDamping/1 setRestLength/1 setStiffness/1"],
    ["RatchetJoint", "Constraint",
     "getAngle/0 getPhase/0 getRatchet/0 setAngle/1 setPhase/1 setRatchet/1"],
    ["RotaryLimitJoint", "Constraint",
     "getMax/0 getMin/0 setMax/1 setMin/1"],
    ["Arbiter", "Base",
     "getCount/0 getDepth/1 getElasticity/0 getFriction/0 getNormal/1 getPoint/1 getSurfaceVelocity/0 ignore/0 isFirstContact/0 setElasticity/1 setFriction/1 setSurfaceVelocity/1 totalImpulse/0 totalImpulseWithFriction/0 totalKE/0 getShapes/2 getBodies/2"],
    ["Space", "Base",
     "activateShapesTouchingShape/1 containsBody/1 containsConstraint/1 containsShape/1 destroy/0 getCollisionBias/0 getCollisionPersistence/0 getCollisionSlop/0 getCurrentTimeStep/0 getDamping/0 getEnableContactGraph/0 getGravity/0 getIdleSpeedThreshold/0 getIterations/0 getSleepTimeThreshold/0 getStaticBody/0 init/0 isLocked/0 pointQueryFirst/3 reindexShape/1 reindexShapesForBody/1 reindexStatic/0 setCollisionBias/1 setCollisionPersistence/1 setCollisionSlop/1 setDamping/1 setEnableContactGraph/1 setGravity/1 setIdleSpeedThreshold/1 setIterations/1 setSleepTimeThreshold/1 step/1 useSpatialHash/2 addShape/1 addCollisionHandler/7 addStaticShape/1 removeConstraint/1 removeBody/1 removeCollisionHandler/2 removeStaticShape/1 addConstraint/1 addBody/1 removeShape/1"],
    ["Body", "Base",
     "activate/0 activateStatic/1 applyForce/2 applyImpulse/2 destroy/0 getAngVel/0 getAngVelLimit/0 getAngle/0 getForce/0 getMass/0 getMoment/0 getPos/0 getRot/0 getSpace/0 getTorque/0 getVel/0 getVelAtLocalPoint/1 getVelAtWorldPoint/1 getVelLimit/0 init/2 initStatic/0 isRogue/0 isSleeping/0 isStatic/0 kineticEnergy/0 local2World/1 resetForces/0 setAngVel/1 setAngVelLimit/1 setAngle/1 setForce/1 setMass/1 setMoment/1 setPos/1 setTorque/1 setVel/1 setVelLimit/1 sleep/0 sleepWithGroup/1 updatePosition/1 updateVelocity/3 world2Local/1 setUserData/1 getUserData/0"],
    ["Shape", "Base",
     "cacheBB/0 destroy/0 getBB/0 getBody/0 getCollisionType/0 getElasticity/0 getFriction/0 getGroup/0 getLayers/0 getSensor/0 getSpace/0 getSurfaceVelocity/0 pointQuery/1 setBody/1 setCollisionType/1 setElasticity/1 setFriction/1 setGroup/1 setLayers/1 setSensor/1 setSurfaceVelocity/1 update/2"],
    ["CircleShape", "Shape",
     "getOffset/0 getRadius/0"],
    ["SegmentShape", "Shape",
     "getA/0 getB/0 getNormal/0 getRadius/0 setNeighbors/2"],
    ["PolyShape", "Shape",
     "getNumVerts/0 getVert/1"],
];

var FUNCTIONS = (
    "arbiterGetCount/1 arbiterGetDepth/2 arbiterGetElasticity/1 arbiterGetFriction/1 " +
    "arbiterGetNormal/2 arbiterGetPoint/2 arbiterGetSurfaceVelocity/1 arbiterIgnore/1 " +
    "arbiterIsFirstContact/1 arbiterSetElasticity/2 arbiterSetFriction/2 arbiterSetSurfaceVelocity/2 " +
    "arbiterTotalImpulse/1 arbiterTotalImpulseWithFriction/1 arbiterTotalKE/1 areaForCircle/2 " +
    "areaForSegment/3 bBArea/1 bBClampVect/2 bBContainsBB/2 bBContainsVect/2 bBExpand/2 " +
    "bBIntersects/2 bBIntersectsSegment/3 bBMerge/2 bBMergedArea/2 bBNew/4 bBNewForCircle/2 " +
    "bBSegmentQuery/3 bBWrapVect/2 bodyActivate/1 bodyActivateStatic/2 bodyApplyForce/3 " +
    "bodyApplyImpulse/3 bodyDestroy/1 bodyFree/1 bodyGetAngVel/1 bodyGetAngVelLimit/1 bodyGetAngle/1 " +
    "bodyGetForce/1 bodyGetMass/1 bodyGetMoment/1 bodyGetPos/1 bodyGetRot/1 bodyGetSpace/1 " +
    "bodyGetTorque/1 bodyGetVel/1 bodyGetVelAtLocalPoint/2 bodyGetVelAtWorldPoint/2 bodyGetVelLimit/1 " +
    "bodyInit/3 bodyInitStatic/1 bodyIsRogue/1 bodyIsSleeping/1 bodyIsStatic/1 bodyKineticEnergy/1 " +
    "bodyLocal2World/2 bodyNew/2 bodyNewStatic/0 bodyResetForces/1 bodySetAngVel/2 " +
    "bodySetAngVelLimit/2 bodySetAngle/2 bodySetForce/2 bodySetMass/2 bodySetMoment/2 bodySetPos/2 " +
    "bodySetTorque/2 bodySetVel/2 bodySetVelLimit/2 bodySleep/1 bodySleepWithGroup/2 " +
    "bodyUpdatePosition/2 bodyUpdateVelocity/4 bodyWorld2Local/2 boxShapeNew/3 boxShapeNew2/2 " +
    "circleShapeGetOffset/1 circleShapeGetRadius/1 circleShapeNew/3 constraintActivateBodies/1 " +
    "constraintDestroy/1 constraintFree/1 constraintGetA/1 constraintGetB/1 constraintGetErrorBias/1 " +
    "constraintGetImpulse/1 constraintGetMaxBias/1 constraintGetMaxForce/1 constraintGetSpace/1 " +
    "constraintSetErrorBias/2 constraintSetMaxBias/2 constraintSetMaxForce/2 " +
    "dampedRotarySpringGetDamping/1 dampedRotarySpringGetRestAngle/1 dampedRotarySpringGetStiffness/1 " +
    "dampedRotarySpringNew/5 dampedRotarySpringSetDamping/2 dampedRotarySpringSetRestAngle/2 " +
    "dampedRotarySpringSetStiffness/2 dampedSpringGetAnchr1/1 dampedSpringGetAnchr2/1 " +
    "dampedSpringGetDamping/1 dampedSpringGetRestLength/1 dampedSpringGetStiffness/1 " +
    "dampedSpringNew/7 dampedSpringSetAnchr1/2 dampedSpringSetAnchr2/2 dampedSpringSetDamping/2 " +
    "dampedSpringSetRestLength/2 dampedSpringSetStiffness/2 gearJointGetPhase/1 gearJointGetRatio/1 " +
    "gearJointNew/4 gearJointSetPhase/2 gearJointSetRatio/2 grooveJointGetAnchr2/1 " +
    "grooveJointGetGrooveA/1 grooveJointGetGrooveB/1 grooveJointNew/5 grooveJointSetAnchr2/2 " +
    "grooveJointSetGrooveA/2 grooveJointSetGrooveB/2 initChipmunk/0 momentForBox/3 momentForBox2/2 " +
    "momentForCircle/4 momentForSegment/3 pinJointGetAnchr1/1 pinJointGetAnchr2/1 pinJointGetDist/1 " +
    "pinJointNew/4 pinJointSetAnchr1/2 pinJointSetAnchr2/2 pinJointSetDist/2 pivotJointGetAnchr1/1 " +
    "pivotJointGetAnchr2/1 pivotJointNew/3 pivotJointNew2/4 pivotJointSetAnchr1/2 " +
    "pivotJointSetAnchr2/2 polyShapeGetNumVerts/1 polyShapeGetVert/2 ratchetJointGetAngle/1 " +
    "ratchetJointGetPhase/1 ratchetJointGetRatchet/1 ratchetJointNew/4 ratchetJointSetAngle/2 " +
    "ratchetJointSetPhase/2 ratchetJointSetRatchet/2 resetShapeIdCounter/0 rotaryLimitJointGetMax/1 " +
    "rotaryLimitJointGetMin/1 rotaryLimitJointNew/4 rotaryLimitJointSetMax/2 rotaryLimitJointSetMin/2 " +
    "segmentShapeGetA/1 segmentShapeGetB/1 segmentShapeGetNormal/1 segmentShapeGetRadius/1 " +
    "segmentShapeNew/4 segmentShapeSetNeighbors/3 shapeCacheBB/1 shapeDestroy/1 shapeFree/1 " +
    "shapeGetBB/1 shapeGetBody/1 shapeGetCollisionType/1 shapeGetElasticity/1 shapeGetFriction/1 " +
    "shapeGetGroup/1 shapeGetLayers/1 shapeGetSensor/1 shapeGetSpace/1 shapeGetSurfaceVelocity/1 " +
    "shapePointQuery/2 shapeSetBody/2 shapeSetCollisionType/2 shapeSetElasticity/2 shapeSetFriction/2 " +
    "shapeSetGroup/2 shapeSetLayers/2 shapeSetSensor/2 shapeSetSurfaceVelocity/2 shapeUpdate/3 " +
    "simpleMotorGetRate/1 simpleMotorNew/3 simpleMotorSetRate/2 slideJointGetAnchr1/1 " +
    "slideJointGetAnchr2/1 slideJointGetMax/1 slideJointGetMin/1 slideJointNew/6 " +
    "slideJointSetAnchr1/2 slideJointSetAnchr2/2 slideJointSetMax/2 slideJointSetMin/2 " +
    "spaceActivateShapesTouchingShape/2 spaceAddBody/2 spaceAddConstraint/2 spaceAddShape/2 " +
    "spaceAddStaticShape/2 spaceContainsBody/2 spaceContainsConstraint/2 spaceContainsShape/2 " +
    "spaceDestroy/1 spaceFree/1 spaceGetCollisionBias/1 spaceGetCollisionPersistence/1 " +
    "spaceGetCollisionSlop/1 spaceGetCurrentTimeStep/1 spaceGetDamping/1 spaceGetEnableContactGraph/1 " +
    "spaceGetGravity/1 spaceGetIdleSpeedThreshold/1 spaceGetIterations/1 spaceGetSleepTimeThreshold/1 " +
    "spaceGetStaticBody/1 spaceInit/1 spaceIsLocked/1 spaceNew/0 spacePointQueryFirst/4 " +
    "spaceReindexShape/2 spaceReindexShapesForBody/2 spaceReindexStatic/1 spaceRemoveBody/2 " +
    "spaceRemoveConstraint/2 spaceRemoveShape/2 spaceRemoveStaticShape/2 spaceSetCollisionBias/2 " +
    "spaceSetCollisionPersistence/2 spaceSetCollisionSlop/2 spaceSetDamping/2 " +
    "spaceSetEnableContactGraph/2 spaceSetGravity/2 spaceSetIdleSpeedThreshold/2 spaceSetIterations/2 " +
    "spaceSetSleepTimeThreshold/2 spaceStep/2 spaceUseSpatialHash/3 fabs/1 fclamp/3 fclamp01/1 " +
    "flerp/3 flerpconst/3 fmax/2 fmin/2 vadd/2 vclamp/2 vcross/2 vdist/2 vdistsq/2 vdot/2 veql/2 " +
    "vforangle/1 vlength/1 vlengthsq/1 vlerp/3 vlerpconst/3 vmult/2 vnear/3 vneg/1 vnormalize/1 " +
    "vnormalize_safe/1 vperp/1 vproject/2 vrotate/2 vrperp/1 vslerp/3 vslerpconst/3 vsub/2 vtoangle/1 " +
    "vunrotate/2 spaceAddCollisionHandler/8 spaceRemoveCollisionHandler/3 arbiterGetBodies/1 " +
    "arbiterGetShapes/1 bodyGetUserData/1 bodySetUserData/2 areaForPoly/1 momentForPoly/3 " +
    "centroidForPoly/1 recenterPoly/1").split(" ");

test("cp's classes: order, parents, methods and lengths", function () {
    var keys = Object.keys(cp);
    assert.deepEqual(keys.slice(0, CLASSES.length), CLASSES.map(function (c) { return c[0]; }));
    CLASSES.forEach(function (c) {
        var proto = cp[c[0]].prototype;
        assert.equal(Object.getPrototypeOf(proto), c[1] === null ? Object.prototype : cp[c[1]].prototype, c[0]);
        assert.equal(Object.keys(proto).map(function (k) { return k + "/" + proto[k].length; }).join(" "), c[2], c[0]);
        Object.keys(proto).forEach(function (k) {
            assert.equal(Object.getOwnPropertyDescriptor(proto, k).configurable, false, c[0] + "." + k);
        });
    });
});

test("the 283 functions: generated ones by name, then scalars, vectors and the hand-written ten", function () {
    var fns = Object.keys(cp).slice(CLASSES.length);
    assert.equal(fns.length, 283);
    assert.deepEqual(fns.map(function (k) { return k + "/" + cp[k].length; }), FUNCTIONS);
    var sorted = function (list) { return list.slice().sort().join() === list.join(); };
    assert(sorted(fns.slice(0, 240)) && sorted(fns.slice(240, 247)) && sorted(fns.slice(247, 273)));
    assert.equal(fns[0], "arbiterGetCount");
    assert.equal(fns[239], "spaceUseSpatialHash");
    assert.equal(cp.spaceAddCollisionHandler.length, 8, "the declared length, one more than it takes");
});

test("classes and functions cannot be replaced, cp itself can", function () {
    var Body = cp.Body, vadd = cp.vadd;
    cp.Body = 1;
    cp.vadd = null;
    assert.equal(cp.Body, Body);
    assert.equal(cp.vadd, vadd);
    var d = Object.getOwnPropertyDescriptor(cp, "Space");
    assert(d.enumerable && !d.writable, "enumerable and read-only");
    d = Object.getOwnPropertyDescriptor(cp, "spaceStep");
    assert(d.enumerable && !d.writable && !d.configurable);
    var saved = cp;
    cp = 5;
    assert.equal(cp, 5);
    cp = saved;
});
