// Collision handlers from scripts, and everything chipmunk would end the process for: bad
// handles, double adds and removals, changes to a stepping space, masses that are not positive.
require("action_reports.js");
require("physics_scene.js");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object";
var v = function (x, y) { return {x: x, y: y}; };
var ZERO = v(0, 0);

// A ball of type 2 dropped on a ground segment of type 1.
function scene() {
    return ballScene(20);
}

function steps(space, n) {
    for (var i = 0; i < n; i++) space.step(1 / 60);
}

test("a handler's four callbacks come in order, with the arbiter and the script's own space", function () {
    var s = scene(), events = [], seen = null, kept = null;
    s.space.addCollisionHandler(1, 2,
        function (arbiter, space) {
            events.push("begin");
            seen = {arbiter: arbiter instanceof cp.Arbiter, space: space === s.space, self: this === s.space,
                    shapes: arbiter.getShapes(), bodies: arbiter.getBodies(), count: arbiter.getCount(),
                    first: arbiter.isFirstContact()};
            kept = arbiter;
            return true;
        },
        function () { events.push("pre"); },
        function () { events.push("post"); },
        function () { events.push("separate"); });
    steps(s.space, 30);
    assert(/^begin(,pre,post)+$/.test(events.join()), events.join());
    assert(seen.arbiter && seen.space && seen.self, "cp.Arbiter, the same cp.Space, this is the space");
    assert(seen.shapes[0] === s.ground && seen.shapes[1] === s.circle, "shapes in the handler's order");
    assert(seen.bodies[0] === s.space.getStaticBody() && seen.bodies[1] === s.ball);
    assert(seen.count >= 1 && seen.first === 1);
    checkTable([[function () { kept.getCount(); }, INVALID, ["JSB_cpArbiter_getCount: " + INVALID]]]);
    s.ball.setVel(v(0, 400));
    steps(s.space, 10);
    assert(/^begin(,pre,post)+,separate$/.test(events.join()), events.join());
    assert(s.ball.getPos().y > 20, "the ball left the ground");
});

test("begin: false rejects the collision, undefined and 0 accept it, a throw rejects and is reported", function () {
    [[function () { return false; }, false, []],
     [function () { return undefined; }, true, []],
     [function () { return 0; }, true, []],
     [function () { throw new Error("no"); }, false, ["myCollisionBegin: Error calling collision callback: begin"]]]
        .forEach(function (c) {
            var s = scene();
            s.space.addCollisionHandler(1, 2, c[0], null, null, null);
            var got = outcome(function () { steps(s.space, 40); });
            assert.equal(got.message, "", "the step itself succeeds");
            var reports = got.reports.filter(function (r) { return /myCollision/.test(r); });
            assert.deepEqual(reports.slice(0, c[2].length), c[2]);
            assert.equal(s.ball.getPos().y > 0, c[1], String(c[0]));
        });
});

test("the function form: integers, the registering call's this; replacing and removing", function () {
    var s = scene(), space = s.space.getHandle(), owner = {name: "owner"}, got = [];
    cp.spaceAddCollisionHandler.call(owner, space, 1, 2, function (arbiter, sp) {
        got.push([typeof arbiter, sp === space, this === owner, cp.arbiterGetShapes(arbiter)]);
    }, null, null, null);
    steps(s.space, 30);
    assert.equal(got.length, 1);
    assert.deepEqual(got[0], ["number", true, true, [s.ground.getHandle(), s.circle.getHandle()]]);
    var first = 0, second = 0;
    s.space.addCollisionHandler(1, 2, function () { first++; }, null, null, null);
    s.space.addCollisionHandler(2, 1, function () { second++; }, null, null, null);
    s.ball.setPos(v(0, 20));
    s.ball.setVel(ZERO);
    steps(s.space, 40);
    assert.equal(first, 0, "replaced by the reversed pair");
    assert.equal(second, 1);
    s.space.removeCollisionHandler(1, 2);
    s.ball.setPos(v(0, 20));
    steps(s.space, 40);
    assert.equal(second, 1, "removed");
});

test("a stepping space refuses changes from its callbacks", function () {
    var s = scene(), refused = [];
    var attempt = function (name, fn) {
        try { fn(); refused.push(name + ": done"); } catch (e) { refused.push(name + ": " + e.message); }
    };
    s.space.addCollisionHandler(1, 2, function (arbiter, space) {
        attempt("addBody", function () { space.addBody(new cp.Body(1, 1)); });
        attempt("removeShape", function () { space.removeShape(s.circle); });
        attempt("step", function () { space.step(0.1); });
        attempt("handler", function () { space.addCollisionHandler(3, 4, null, null, null, null); });
        attempt("reindex", function () { space.reindexStatic(); });
        attempt("depth", function () { arbiter.getDepth(arbiter.getCount()); });
        attempt("point", function () { arbiter.getPoint(-1); });
        attempt("locked", function () { if (space.isLocked() === 0) throw new Error("not locked"); });
        return true;
    }, null, null, null);
    steps(s.space, 30);
    assert.deepEqual(refused, ["addBody: " + ERR, "removeShape: " + ERR, "step: " + ERR, "handler: " + ERR,
                               "reindex: " + ERR, "depth: " + ERR, "point: " + ERR, "locked: done"]);
    assert(s.space.containsShape(s.circle) === 1, "nothing was changed");
});

test("bad handles, wrong kinds, double adds and removals, masses and bodies that chipmunk would abort on", function () {
    var space = new cp.Space(), other = new cp.Space(), body = new cp.Body(1, 1), b2 = new cp.Body(1, 1);
    var slide = new cp.SlideJoint(body, b2, ZERO, ZERO, 0, 1), freed = cp.bodyNew(1, 1);
    var poly = new cp.PolyShape(body, [-1, -1, -1, 1, 1, 1, 1, -1], ZERO), dynamicShape = new cp.CircleShape(body, 1, ZERO);
    cp.bodyFree(freed);
    space.addBody(body);
    space.addShape(poly);
    var pinLike = new cp.PinJoint(body, b2, ZERO, v(1, 0));
    pinLike.setHandle(body.getHandle());
    var OPAQUE = ["jsval_to_opaque_pointer: " + ERR];
    checkTable([
        [function () { cp.bodyGetMass(123456); }, ERR, OPAQUE.concat(["JSB_cpBodyGetMass: " + ERR])],
        [function () { cp.bodyGetMass(freed); }, ERR, OPAQUE.concat(["JSB_cpBodyGetMass: " + ERR])],
        [function () { cp.bodyGetMass(-3); }, ERR, OPAQUE.concat(["JSB_cpBodyGetMass: " + ERR])],
        [function () { cp.shapeGetBody(body.getHandle()); }, ERR, OPAQUE.concat(["JSB_cpShapeGetBody: " + ERR])],
        [function () { cp.pinJointGetDist(slide.getHandle()); }, ERR, OPAQUE.concat(["JSB_cpPinJointGetDist: " + ERR])],
        [function () { cp.circleShapeGetRadius(poly.getHandle()); }, ERR, OPAQUE.concat(["JSB_cpCircleShapeGetRadius: " + ERR])],
        [function () { cp.PinJoint.prototype.getDist.call(slide); }, INVALID, ["JSB_cpPinJoint_getDist: " + INVALID]],
        [function () { pinLike.getDist(); }, INVALID, ["JSB_cpPinJoint_getDist: " + INVALID]],
        [function () { space.addBody(body); }, ERR, ["JSB_cpSpace_addBody: " + ERR]],
        [function () { other.addBody(body); }, ERR, ["JSB_cpSpace_addBody: " + ERR]],
        [function () { other.addShape(poly); }, ERR, ["JSB_cpSpace_addShape: " + ERR]],
        [function () { space.removeBody(b2); }, ERR, ["JSB_cpSpace_removeBody: " + ERR]],
        [function () { space.removeBody(space.getStaticBody()); }, ERR, ["JSB_cpSpace_removeBody: " + ERR]],
        [function () { space.addBody(space.getStaticBody()); }, ERR, ["JSB_cpSpace_addBody: " + ERR]],
        [function () { space.addStaticShape(dynamicShape); }, ERR, ["JSB_cpSpace_addStaticShape: " + ERR]],
        [function () { new cp.Body(0, 1); }, ERR, ["JSB_cpBody_constructor: " + ERR]],
        [function () { new cp.Body(1, -1); }, ERR, ["JSB_cpBody_constructor: " + ERR]],
        [function () { new cp.Body(NaN, 1); }, ERR, ["JSB_cpBody_constructor: " + ERR]],
        [function () { cp.bodyNew(0, 0); }, ERR, ["JSB_cpBodyNew: " + ERR]],
        [function () { body.setMass(0); }, ERR, ["JSB_cpBody_setMass: " + ERR]],
        [function () { body.setMoment(-2); }, ERR, ["JSB_cpBody_setMoment: " + ERR]],
        [function () { space.getStaticBody().setMass(1); }, ERR, ["JSB_cpBody_setMass: " + ERR]],
        [function () { body.setPos(v(NaN, 0)); }, ERR, ["JSB_cpBody_setPos: " + ERR]],
        [function () { body.sleep(); }, ERR, ["JSB_cpBody_sleep: " + ERR]],
        [function () { b2.activateStatic(null); }, "Error converting jsval to object",
         ["jsval_to_c_class: Error converting jsval to object", "JSB_cpBody_activateStatic: " + ERR]],
        [function () { b2.activateStatic(dynamicShape); }, ERR, ["JSB_cpBody_activateStatic: " + ERR]],
        [function () { poly.setBody(b2); }, ERR, ["JSB_cpShape_setBody: " + ERR]],
        [function () { poly.getVert(4); }, ERR, ["JSB_cpPolyShape_getVert: " + ERR]],
        [function () { poly.setFriction(-1); }, ERR, ["JSB_cpShape_setFriction: " + ERR]],
        [function () { space.setIterations(0); }, ERR, ["JSB_cpSpace_setIterations: " + ERR]],
        [function () { space.setDamping(-1); }, ERR, ["JSB_cpSpace_setDamping: " + ERR]],
        [function () { space.setGravity(v(0, Infinity)); }, ERR, ["JSB_cpSpace_setGravity: " + ERR]],
        [function () { slide.setMaxForce(NaN); }, ERR, ["JSB_cpConstraint_setMaxForce: " + ERR]],
        [function () { cp.bodyFree(body.getHandle()); }, ERR, ["JSB_cpBodyFree: " + ERR]],
        [function () { body.destroy(); }, ERR, ["JSB_cpBody_destroy: " + ERR]],
        [function () { cp.bodyFree(space.getStaticBody().getHandle()); }, ERR, ["JSB_cpBodyFree: " + ERR]],
        [function () { new cp.PolyShape(b2, [], ZERO); }, ERR, ["JSB_cpPolyShape_constructor: " + ERR]],
    ]);
    assert.equal(poly.getNumVerts(), 4);
    assert.equal(body.getMass(), 1, "the refusals changed nothing");
    space.setSleepTimeThreshold(1);
    body.sleep();
    assert.equal(body.isSleeping(), 1, "sleeping once the space allows it");
    // What chipmunk would abort on: a sleeping body sent to sleep again, a hash too large to
    // allocate, a polygon too large for the stack, a step to a position no number holds.
    var many = [];
    for (var k = 0; k < 5000; ++k) many.push(Math.cos(k * 0.001), Math.sin(k * 0.001));
    checkTable([
        [function () { body.sleep(); }, ERR, ["JSB_cpBody_sleep: " + ERR]],
        [function () { space.useSpatialHash(1, 2e9); }, ERR, ["JSB_cpSpace_useSpatialHash: " + ERR]],
        [function () { new cp.PolyShape(b2, many, ZERO); }, ERR, ["JSB_cpPolyShape_constructor: " + ERR]],
        [function () { b2.setVel(v(1e308, 0)); b2.updatePosition(10); }, ERR, ["JSB_cpBody_updatePosition: " + ERR]],
    ]);
    b2.setVel(v(0, 0));
    var loose = new cp.Body(Infinity, 1);
    assert.equal(loose.isStatic(), 0, "infinite mass alone is an ordinary body");
    assert.equal(loose.getMass(), Infinity);
    var fixed = new cp.Body(Infinity, Infinity);
    assert.equal(fixed.isStatic(), 1, "both infinite: a static body");
});

test("a step that would carry a body past any number is refused, and steps again once it would not", function () {
    var space = new cp.Space(), body = space.addBody(new cp.Body(1, 1)), handle = space.getHandle();
    var resting = space.addBody(new cp.Body(1, 1));
    var STEP = ["JSB_cpSpace_step: " + ERR], FN = ["JSB_cpSpaceStep: " + ERR];
    // Each makes the next step move the body, or integrate its velocities, to a value no number
    // holds; each undo puts it back within numbers.
    [["velocity", function () { body.setVel(v(1e308, 0)); }, function () { body.setVel(ZERO); }],
     ["angular velocity", function () { body.setAngVel(1e308); }, function () { body.setAngVel(0); }],
     ["gravity", function () { space.setGravity(v(0, -1e308)); }, function () { space.setGravity(ZERO); }],
     ["force", function () { body.setForce(v(1e308, 0)); }, function () { body.resetForces(); }],
     ["torque", function () { body.setTorque(1e308); }, function () { body.resetForces(); }]].forEach(function (c) {
        c[1]();
        checkTable([
            [function () { space.step(10); }, ERR, STEP],
            [function () { cp.spaceStep(handle, 10); }, ERR, FN],
            [function () { body.updateVelocity(space.getGravity(), 1, 10); },
             c[0] === "velocity" || c[0] === "angular velocity" ? "" : ERR,
             c[0] === "velocity" || c[0] === "angular velocity" ? [] : ["JSB_cpBody_updateVelocity: " + ERR]],
        ]);
        assert.deepEqual(body.getPos(), ZERO, c[0] + ": the refused step moved nothing");
        assert.deepEqual(resting.getPos(), ZERO, c[0]);
        c[2]();
        body.setVel(ZERO);
        body.setAngVel(0);
        space.step(10);
        assert.deepEqual(body.getPos(), ZERO, c[0] + ": steps again");
    });
    // Forces and impulses add up: the one that would take the sum past any number is refused, and
    // the body keeps what it had.
    checkTable([
        [function () { body.applyForce(v(1e308, 0), ZERO); body.applyForce(v(1e308, 0), ZERO); }, ERR,
         ["JSB_cpBody_applyForce: " + ERR]],
        [function () { body.applyForce(v(0, 1e300), v(1e300, 0)); }, ERR, ["JSB_cpBody_applyForce: " + ERR]],
        [function () { body.applyImpulse(v(0, -1e308), ZERO); body.applyImpulse(v(0, -1e308), ZERO); }, ERR,
         ["JSB_cpBody_applyImpulse: " + ERR]],
        [function () { body.applyImpulse(v(0, 1e300), v(1e300, 0)); }, ERR, ["JSB_cpBody_applyImpulse: " + ERR]],
    ]);
    assert.deepEqual([body.getForce(), body.getTorque(), body.getVel(), body.getAngVel()],
                     [v(1e308, 0), 0, v(0, -1e308), 0]);
    body.resetForces();
    body.setVel(ZERO);
    body.setPos(v(1, 1));
    // A sleeping body is not moved by a step, so it does not hold the space back until it wakes.
    space.setSleepTimeThreshold(1);
    body.setVel(v(1e308, 0));
    body.sleep();
    space.step(10);
    assert.equal(body.isSleeping(), 1);
    body.activate();
    assert.throws(function () { space.step(10); }, ERR);
    assert.deepEqual(body.getPos(), v(1, 1));
});

test("destroy leaves the object for its finalizer to free once", function () {
    // An octagon: chipmunk keeps more than six vertices in storage of their own, which destroy frees.
    var octagon = [];
    for (var k = 0; k < 8; k++) octagon.push(Math.cos(-k * Math.PI / 4), Math.sin(-k * Math.PI / 4));
    var space = new cp.Space(), body = new cp.Body(1, 1), shape = new cp.PolyShape(body, octagon, ZERO);
    assert.equal(shape.getNumVerts(), 8);
    space.addBody(body);
    var statics = space.getStaticBody();
    space.destroy();
    checkTable([
        [function () { space.step(0.1); }, INVALID, ["JSB_cpSpace_step: " + INVALID]],
        [function () { statics.getPos(); }, INVALID, ["JSB_cpBody_getPos: " + INVALID]],
        [function () { space.destroy(); }, INVALID, ["JSB_cpSpace_destroy: " + INVALID]],
    ]);
    assert.equal(body.getSpace(), null, "the space let its bodies go");
    shape.destroy();
    assert.throws(function () { shape.getNumVerts(); }, INVALID);
    space = shape = body = statics = null;
    __testHost.shrinkingGC();
    var handle = cp.spaceNew();
    cp.spaceDestroy(handle);
    cp.spaceFree(handle);
    assert.throws(function () { cp.spaceStep(handle, 0.1); }, ERR);
});

test("objects in a space live while it holds them, even when scripts let go", function () {
    var space = new cp.Space();
    space.setGravity(v(0, -10));
    (function () {
        var body = new cp.Body(1, 1);
        body.setUserData({tag: "kept"});
        space.addBody(body);
        space.addShape(new cp.CircleShape(body, 1, ZERO));
    })();
    __testHost.shrinkingGC();
    steps(space, 5);
    var handle = cp.spacePointQueryFirst(space.getHandle(), v(0, -0.01), 4294967295, 0);
    assert.equal(typeof handle, "number");
    var shape = space.pointQueryFirst(v(0, -0.01), 4294967295, 0);
    assert(shape instanceof cp.CircleShape, "the script's own wrapper, kept by the space");
    assert(shape.getBody().getPos().y < 0, "it fell");
    space.removeShape(shape);
    space.removeBody(shape.getBody());
    shape = null;
    __testHost.shrinkingGC();
    assert.equal(space.pointQueryFirst(v(0, -0.01), 4294967295, 0), null);
});

test("a space taken apart while its shapes touch calls no callback of a handler that is gone", function () {
    var separations = 0;
    (function () {
        var s = scene();
        s.space.addCollisionHandler(1, 2, null, null, null, function () { separations++; });
        steps(s.space, 30);
        s.space.removeShape(s.circle);
        assert.equal(separations, 1, "removing a touching shape separates it");
        s.space.addShape(s.circle);
        steps(s.space, 2);
    })();
    __testHost.shrinkingGC();  // the space's wrapper is collected: it empties the space
    assert.equal(separations, 1);
});

test("a refused physics call names the script line that made it", function () {
    __testHost.logLines();
    assert.throws(function () { new cp.Body(0, 1); }, "Error processing arguments");
    var where = __testHost.logLines().filter(function (l) { return /Function: JSB_cpBody_constructor/.test(l); });
    assert.equal(where.length, 1);
    assert(/File .*handlers_and_refusals\.js: Line: [1-9][0-9]*, /.test(where[0]), where[0]);
});

test("arbiters of successive callbacks reuse their numbers", function () {
    var s = scene(), space = s.space.getHandle(), ids = {}, calls = 0;
    cp.spaceAddCollisionHandler(space, 1, 2, null, function (arbiter) {
        calls++;
        ids[arbiter] = true;
        return true;
    }, null, null);
    steps(s.space, 300);  // the ball rests: a pre-solve every step
    assert(calls > 200, "pre-solve calls: " + calls);
    assert.equal(Object.keys(ids).length, 1, "one number for every arbiter: " + Object.keys(ids));
});
