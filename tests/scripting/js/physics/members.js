// The cp classes, free functions and conversions: results and the exact messages and failure
// reports of their edge cases.
require("action_reports.js");

var ERR = "Error processing arguments", COUNT = "Invalid number of arguments", INVALID = "Invalid Native Object";
var v = function (x, y) { return {x: x, y: y}; };
var ZERO = v(0, 0);

test("constructors: counts, the classes without one, conversions from any value", function () {
    var a = new cp.Body(1, 1), b = new cp.Body(1, 1);
    assert(new cp.Space() instanceof cp.Space);
    checkTable([
        [function () { new cp.Space(1); }, COUNT, ["JSB_cpSpace_constructor: " + COUNT]],
        [function () { new cp.Constraint(); }, "No constructor", ["JSB_cpConstraint_constructor: No constructor"]],
        [function () { new cp.Shape(1); }, COUNT, ["JSB_cpShape_constructor: " + COUNT]],
        [function () { new cp.Arbiter(); }, "No constructor", ["JSB_cpArbiter_constructor: No constructor"]],
        [function () { new cp.CircleShape(a, 1); }, COUNT, ["JSB_cpCircleShape_constructor: " + COUNT]],
        [function () { new cp.SlideJoint(a, b, ZERO, ZERO, 1); }, COUNT, ["JSB_cpSlideJoint_constructor: " + COUNT]],
        [function () { new cp.PivotJoint(a, b); }, COUNT, ["JSB_cpPivotJoint_constructor: " + COUNT]],
        [function () { new cp.PinJoint(a, b, null, ZERO); }, "Not a valid JS object",
         ["jsval_to_CGPoint: Not a valid JS object", "JSB_cpPinJoint_constructor: " + ERR]],
        [function () { new cp.PinJoint(null, b, ZERO, ZERO); }, "Error converting jsval to object",
         ["jsval_to_c_class: Error converting jsval to object", "JSB_cpPinJoint_constructor: " + ERR]],
        [function () { new cp.PinJoint({}, b, ZERO, ZERO); }, INVALID, ["JSB_cpPinJoint_constructor: " + INVALID]],
    ]);
    assert.equal(new cp.SimpleMotor(a, b, "2").getRate(), 2, "numbers convert from any value");
    assert(isNaN(new cp.SegmentShape(a, ZERO, v(1, 0), "wide").getRadius()));
    var fromPoint = new cp.PivotJoint(a, b, v(3, 4)), fromAnchors = new cp.PivotJoint(a, b, v(1, 0), v(0, 1));
    assert(fromPoint instanceof cp.PivotJoint && fromAnchors instanceof cp.PivotJoint);
    assert.deepEqual(fromAnchors.getAnchr2(), v(0, 1));
    var pin = new cp.PinJoint(a, b, ZERO, v(1, 0));
    assert(pin.getA() === a && pin.getB() === b, "a joint hands back the bodies it was made with");
    assert(pin instanceof cp.Constraint && pin instanceof cp.Base);
});

test("members: counts, conversions, integers for chipmunk's booleans", function () {
    var space = new cp.Space(), body = new cp.Body(1, 1), shape = new cp.CircleShape(body, 2, ZERO);
    body.setPos(v(5, 6));
    checkTable([
        [function () { body.getPos(1); }, COUNT, ["JSB_cpBody_getPos: " + COUNT]],
        [function () { body.setPos(null); }, "Not a valid JS object",
         ["jsval_to_CGPoint: Not a valid JS object", "JSB_cpBody_setPos: " + ERR]],
        [function () { space.setIterations(NaN); }, ERR, ["jsval_to_int32: " + ERR, "JSB_cpSpace_setIterations: " + ERR]],
        [function () { cp.Body.prototype.getPos.call(space); }, INVALID, ["JSB_cpBody_getPos: " + INVALID]],
        [function () { cp.Body.prototype.getPos.call({}); }, INVALID, ["JSB_cpBody_getPos: " + INVALID]],
        [function () { cp.Body.prototype.getPos.call(cp.Body.prototype); }, INVALID, ["JSB_cpBody_getPos: " + INVALID]],
        [function () { shape.setBody(5); }, INVALID, ["JSB_cpShape_setBody: " + INVALID]],
    ]);
    assert.deepEqual(body.getPos(), v(5, 6), "the refused setPos moved nothing");
    assert.equal(body.isSleeping(), 0);
    assert.equal(space.isLocked(), 0);
    shape.setSensor(5);
    assert.equal(shape.getSensor(), 5, "the integer last set");
    space.setGravity(v(0, -100));
    assert.deepEqual(space.getGravity(), v(0, -100));
    assert(space.getGravity() !== space.getGravity(), "each vector result is a new object");
    space.setIterations(20.7);
    assert.equal(space.getIterations(), 20);
    shape.setCollisionType(3);
    assert.equal(shape.getCollisionType(), 3);
    shape.setLayers(4294967295);
    assert.equal(shape.getLayers(), 4294967295);
    space.setCollisionPersistence(4294967295);
    assert.equal(space.getCollisionPersistence(), 4294967295);
    space.setEnableContactGraph(7);
    assert.equal(space.getEnableContactGraph(), 7);
    assert.equal(space.pointQueryFirst(v(0, 0), 4294967295, 0), null);
    assert(space.getStaticBody() === space.getStaticBody());
    assert.equal(space.getStaticBody().isStatic(), 1);
    assert(body.init(2, 3) === body);
    assert.equal(body.getMass(), 2);
    assert.equal(body.getMoment(), 3);
    assert.equal(body.getSpace(), null, "a body in no space");
    assert(space.init() === space);
    body.setPos(v(5, 6));
    assert.deepEqual(shape.getBB(), {l: 0, b: 0, r: 0, t: 0}, "nothing cached yet");
    assert.deepEqual(shape.cacheBB(), {l: 3, b: 4, r: 7, t: 8}, "at the body's position");
    assert.deepEqual(shape.update(v(1, 1), v(1, 0)), {l: -1, b: -1, r: 3, t: 3});
});

test("object results: the very wrapper while it lives, a plain cp.Shape for an unwrapped shape", function () {
    var space = new cp.Space(), body = new cp.Body(1, 1);
    assert(space.addBody(body) === body, "addBody answers its argument");
    var circle = cp.circleShapeNew(body.getHandle(), 5, ZERO);
    cp.spaceAddShape(space.getHandle(), circle);
    var found = space.pointQueryFirst(v(1, 1), 4294967295, 0);
    assert(found instanceof cp.Shape && !(found instanceof cp.CircleShape));
    assert.equal(found.getHandle(), circle);
    assert(found.getBody() === body);
    assert(found.getSpace() === space);
    assert.equal(space.removeBody(body), undefined);
    assert.equal(typeof found.getRadius, "undefined", "only cp.Shape's members");
});

test("free functions: handles, integers and unsigned values", function () {
    var space = cp.spaceNew(), body = cp.bodyNew(1, 1), shape = cp.circleShapeNew(body, 1, ZERO);
    assert.deepEqual(cp.vadd(v(1, 2), v(3, 4)), v(4, 6));
    assert.equal(cp.veql(v(1, 2), v(1, 2)), 1);
    assert.equal(cp.veql(v(1, 2), v(1, 3)), 0);
    assert(isNaN(cp.fabs("abc")));
    cp.spaceSetIterations(space, 7);
    checkTable([
        [function () { cp.bodyNewStatic(1); }, COUNT, ["JSB_cpBodyNewStatic: " + COUNT]],
        [function () { cp.vlength(); }, COUNT, ["JSB_cpvlength: " + COUNT]],
        [function () { cp.spaceSetIterations(space, NaN); }, ERR,
         ["jsval_to_int32: " + ERR, "JSB_cpSpaceSetIterations: " + ERR]],
        [function () { cp.bodyGetMass(new cp.Body(1, 1)); }, ERR, ["jsval_to_int32: " + ERR, "JSB_cpBodyGetMass: " + ERR]],
        [function () { cp.pivotJointNew(body, body, ZERO, ZERO, ZERO); }, COUNT, ["JSB_cpPivotJointNew: " + COUNT]],
        [function () { cp.spaceAddCollisionHandler(space, 1, 2, null, null, null, null, null); }, COUNT,
         ["JSB_cpSpaceAddCollisionHandler: " + COUNT]],
    ]);
    assert.equal(cp.spaceGetIterations(space), 7, "the refused call changed nothing");
    assert.equal(cp.spaceAddBody(space, body), body);
    assert.equal(cp.spacePointQueryFirst(space, v(50, 50), 4294967295, 0), null);
    assert.equal(cp.shapeGetSpace(shape), 0, "a shape in no space");
    cp.shapeSetLayers(shape, 2147483648);
    assert.equal(cp.shapeGetLayers(shape), 2147483648);
    cp.shapeSetCollisionType(shape, 2147483648);
    assert.equal(cp.shapeGetCollisionType(shape), 2147483647, "through the signed conversion");
    cp.shapeSetGroup(shape, 2147483648);
    assert.equal(cp.shapeGetGroup(shape), 2147483647);
    var other = cp.bodyNew(1, 1);
    assert.equal(typeof cp.pivotJointNew(body, other, ZERO), "number");
    assert.equal(typeof cp.pivotJointNew(body, other, ZERO, ZERO), "number");
    var ground = cp.bodyNewStatic();
    cp.bodyActivateStatic(ground, 0);
    cp.spaceSetSleepTimeThreshold(space, 0.5);
    cp.bodySleepWithGroup(body, 0);
    assert.equal(cp.bodyIsSleeping(body), 1);
    cp.spaceRemoveBody(space, body);
    cp.spaceFree(space);
    cp.shapeFree(shape);
});

test("vector, box and vertex conversions", function () {
    var half = cp.vadd({x: 1}, ZERO);
    assert.equal(half.x, 1);
    assert(isNaN(half.y));
    var five = cp.vadd(5, ZERO);
    assert(isNaN(five.x) && isNaN(five.y));
    assert(isNaN(cp.bBArea({l: 0, b: 0, r: 1})), "a missing t reads as NaN");
    assert.equal(cp.areaForPoly([]), 0);
    assert.equal(cp.areaForPoly([-1, -1, -1, 1, 1, 1, 1, -1]), 4, "a clockwise square");
    assert(isNaN(cp.areaForPoly([0, 0, "x", 1, 1, 1])));
    // A hole reads as undefined, so its coordinate is NaN.
    assert(isNaN(cp.areaForPoly([0, 0, , 1, 1, 1])));
    assert(isNaN(cp.momentForPoly(1, [0, 0, 0, 2, 2, 2, 2, , ], ZERO)));
    var holed = cp.centroidForPoly([, 0, 0, 2, 2, 2, 2, 0]);
    assert(isNaN(holed.x) && isNaN(holed.y));
    var throwing = {valueOf: function () { throw new Error("no number"); }};
    checkTable([
        [function () { cp.vadd(null, ZERO); }, "Not a valid JS object", ["jsval_to_CGPoint: Not a valid JS object", "JSB_cpvadd: " + ERR]],
        [function () { cp.areaForPoly([1, 2, 3]); }, "Array lenght should be even",
         ["jsval_to_array_of_cpvect: Array lenght should be even", "JSB_cpAreaForPoly: Error parsing array"]],
        [function () { cp.areaForPoly([1, throwing]); }, "no number",
         ["jsval_to_array_of_cpvect: Error converting value to nsobject", "JSB_cpAreaForPoly: Error parsing array"]],
        [function () { cp.areaForPoly({length: 2, 0: 1, 1: 2}); }, "Object must be an array",
         ["jsval_to_array_of_cpvect: Object must be an array", "JSB_cpAreaForPoly: Error parsing array"]],
        [function () { cp.bBArea(null); }, "Not a valid JS object", ["jsval_to_cpBB: Not a valid JS object", "JSB_cpBBArea: " + ERR]],
        [function () { cp.momentForPoly(1, [], ZERO); }, "Error parsing args", ["JSB_cpMomentForPoly: Error parsing args"]],
    ]);
    assert.deepEqual(cp.centroidForPoly([0, 0, 0, 2, 2, 2, 2, 0]), v(1, 1));
});

test("the body's user data is weak, and cp.Base wraps any live handle", function () {
    var body = new cp.Body(1, 1), data = {name: "hero"};
    body.setUserData(data);
    assert(body.getUserData() === data);
    assert(cp.bodyGetUserData(body.getHandle()) === data);
    cp.bodySetUserData(body.getHandle(), {name: "gone"});
    __testHost.shrinkingGC();
    assert.equal(body.getUserData(), null, "collected once nothing else holds it");
    body.setUserData(null);
    assert.equal(body.getUserData(), null);
    var base = new cp.Base(body.getHandle());
    assert.equal(base.getHandle(), body.getHandle());
    checkTable([
        [function () { new cp.Base(); }, "Invalid arguments. Expecting 1", ["JSB_cpBase_constructor: Invalid arguments. Expecting 1"]],
        [function () { new cp.Base(123456789); }, "Error converting arguments for JSB_cpBase_constructor",
         ["JSB_cpBase_constructor: Error converting arguments for JSB_cpBase_constructor"]],
        [function () { base.setHandle(987654321); }, "Invalid parsing arguments", ["JSB_cpBase_setHandle: Invalid parsing arguments"]],
        [function () { cp.Base.prototype.getHandle.call({}); }, "Invalid jsthis object", ["JSB_cpBase_getHandle: Invalid jsthis object"]],
    ]);
});
