// What a script frees while a space steps (from its collision callbacks), what goes
// unusable with a freed space, and the constraints chipmunk could not solve.
require("action_reports.js");
require("physics_scene.js");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object";
var v = function (x, y) { return {x: x, y: y}; };
var ZERO = v(0, 0);

// A ball of type 2 on a ground segment of type 1, with a begin callback; the space's handle.
function scene(onBegin) {
    var space = ballScene(4).space;
    space.addCollisionHandler(1, 2, onBegin, null, null, null);
    return space.getHandle();
}

test("a space is not freed under its own step: freeing it from a callback is refused", function () {
    var results = [];
    var handle = scene(function (arbiter, space) {
        try { cp.spaceFree(space.getHandle()); results.push("freed"); } catch (e) { results.push(e.message); }
        return true;
    });
    for (var i = 0; i < 5; i++) cp.spaceStep(handle, 1 / 60);
    assert(results.length > 0, "the callback ran");
    results.forEach(function (r) { assert.equal(r, ERR); });
    assert.equal(cp.spaceIsLocked(handle), 0);
    cp.spaceFree(handle);
    assert.throws(function () { cp.spaceStep(handle, 1 / 60); }, ERR);
});

test("a freed space's static body, and the shapes and joints on it, are unusable", function () {
    var space = new cp.Space(), statics = space.getStaticBody(), body = new cp.Body(1, 1);
    var ground = new cp.SegmentShape(statics, v(-1, 0), v(1, 0), 0), loose = new cp.CircleShape(statics, 1, ZERO);
    space.addStaticShape(ground);
    var pin = new cp.PinJoint(statics, body, ZERO, v(1, 0));
    var handles = [statics.getHandle(), ground.getHandle(), loose.getHandle(), pin.getHandle()];
    cp.spaceFree(space.getHandle());
    checkTable([
        [function () { statics.getPos(); }, INVALID, ["JSB_cpBody_getPos: " + INVALID]],
        [function () { ground.getBody(); }, INVALID, ["JSB_cpShape_getBody: " + INVALID]],
        [function () { loose.setElasticity(1); }, INVALID, ["JSB_cpShape_setElasticity: " + INVALID]],
        [function () { pin.getDist(); }, INVALID, ["JSB_cpPinJoint_getDist: " + INVALID]],
        [function () { cp.shapeGetBody(handles[1]); }, ERR, ["jsval_to_opaque_pointer: " + ERR, "JSB_cpShapeGetBody: " + ERR]],
        [function () { cp.constraintGetA(handles[3]); }, ERR, ["jsval_to_opaque_pointer: " + ERR, "JSB_cpConstraintGetA: " + ERR]],
    ]);
    assert.equal(body.getMass(), 1, "the other body is whole");
    ground = loose = pin = statics = space = null;
    __testHost.shrinkingGC();
});

test("a joint between two bodies of infinite mass is refused by the space", function () {
    var space = new cp.Space(), fixed = new cp.Body(Infinity, Infinity), moving = new cp.Body(1, 1);
    checkTable([
        [function () { space.addConstraint(new cp.PinJoint(space.getStaticBody(), fixed, ZERO, v(1, 0))); }, ERR,
         ["JSB_cpSpace_addConstraint: " + ERR]],
        [function () { space.addConstraint(new cp.PivotJoint(fixed, new cp.Body(Infinity, Infinity), ZERO)); }, ERR,
         ["JSB_cpSpace_addConstraint: " + ERR]],
    ]);
    space.addBody(moving);
    space.addConstraint(new cp.PinJoint(space.getStaticBody(), moving, ZERO, v(1, 0)));
    space.step(1 / 60);
    assert.equal(space.containsBody(moving), 1);
});

test("a vertex array is read one element at a time: a length it does not hold is refused", function () {
    var sparse = [];
    sparse.length = 4294967294;
    var body = new cp.Body(1, 1);
    checkTable([
        [function () { new cp.PolyShape(body, sparse, ZERO); }, "Error converting value to nsobject",
         ["jsval_to_array_of_cpvect: Error converting value to nsobject", "JSB_cpPolyShape_constructor: " + ERR]],
    ]);
    assert.equal(new cp.PolyShape(body, [-1, -1, -1, 1, 1, 1, 1, -1], ZERO).getNumVerts(), 4);
});
