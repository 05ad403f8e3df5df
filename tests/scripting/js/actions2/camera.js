// The camera actions from scripts: OrbitCamera's create and its count, NaN angles, the reverse that
// arrives as an ActionCamera and acts through its own operations, and sphericalRadius's count.
require("action_reports.js");

test("create, NaN from text, counts", function () {
    assert.equal("create" in cc.ActionCamera, false);
    var orbit = cc.OrbitCamera.create(1, 2, 3, 4, 5, 6, 7);
    assert(orbit instanceof cc.OrbitCamera);
    assert.equal(orbit.getDuration(), 1);
    assert(cc.OrbitCamera.create(1, "wide", 0, "left", 90, "up", 0) instanceof cc.OrbitCamera);
    assert.equal(new cc.OrbitCamera().initWithDuration(2, 1, 0, 0, 90, 0, 0), true);
    assert.equal(orbit.sphericalRadius(1, 2, 3), undefined);
    assert.equal(orbit.sphericalRadius("a", {}, null), undefined);
    checkTable([
        [function () { cc.OrbitCamera.create(1, 2, 3, 4, 5, 6); }, "wrong number of arguments", []],
        [function () { orbit.initWithDuration(1, 2, 3, 4, 5, 6); }, "wrong number of arguments: 6, was expecting 7", []],
        [function () { orbit.sphericalRadius(1, 2); }, "wrong number of arguments: 2, was expecting 3", []],
        [function () { cc.OrbitCamera.prototype.sphericalRadius.call(new cc.ActionCamera(), 1, 2, 3); },
            "Invalid Native Object", ["js_tessera_OrbitCamera_sphericalRadius: Invalid Native Object"]],
    ]);
});

test("an orbit moves its target's camera, forwards and reversed", function () {
    var node = new cc.Node();
    var camera = node.getCamera();
    var orbit = cc.OrbitCamera.create(1, 1, 0, 0, 180, 0, 0);
    var back = orbit.reverse();
    assert.equal(Object.getPrototypeOf(back), cc.ActionCamera.prototype);
    assert.equal(Object.getPrototypeOf(new cc.ActionCamera().reverse()), cc.ActionCamera.prototype);
    assert.equal(Object.getPrototypeOf(back.clone()), cc.ActionCamera.prototype);
    assert(back.reverse() instanceof cc.OrbitCamera, "the reverse of the reverse runs forwards");
    assert(orbit.clone() instanceof cc.OrbitCamera);
    assert.equal(Object.getPrototypeOf(new cc.ActionCamera().clone()), cc.ActionCamera.prototype);
    [orbit, back].forEach(function (action) {
        camera.setDirty(false);
        action.startWithTarget(node);
        action.step(0);
        action.step(0.5);
        assert.equal(camera.isDirty(), true);
        action.step(0.5);
        assert.equal(action.isDone(), true);
    });
});
