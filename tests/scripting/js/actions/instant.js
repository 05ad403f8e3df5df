// The instant actions: create counts, boolean and point arguments, what each does when stepped,
// and the call-function action's selector target.
require("action_reports.js");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";

function fire(action, node) {
    action.startWithTarget(node);
    action.step(0);
    return action.isDone();
}

test("create counts and argument conversions", function () {
    assert(cc.Show.create() instanceof cc.Show);
    assert(cc.Hide.create() instanceof cc.Hide);
    assert(cc.ToggleVisibility.create() instanceof cc.ToggleVisibility);
    // Every value is a flag by its truth.
    [undefined, null, false, 0, NaN, "", true, 1, "0", {}, []].forEach(function (v) {
        assert(cc.FlipX.create(v) instanceof cc.FlipX, String(v));
        assert(cc.FlipY.create(v) instanceof cc.FlipY, String(v));
    });
    checkTable([
        [function () { cc.Show.create(1); }, MISS, []],
        [function () { cc.ToggleVisibility.create(1, 2); }, MISS, []],
        [function () { cc.FlipX.create(); }, MISS, []],
        [function () { cc.Place.create(null); }, ERR, ["jsval_to_ccpoint: " + ERR, "js_tessera_Place_create: " + ERR]],
        [function () { cc.Place.create(undefined); }, ERR, ["jsval_to_ccpoint: " + ERR, "js_tessera_Place_create: " + ERR]],
        [function () { new cc.Show(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { new cc.CallFunc(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { new cc.ActionInstant(); }, "ActionInstant cannot be constructed", []],
        [function () { new cc.FlipX().initWithFlipX(); }, "wrong number of arguments: 0, was expecting 1", []],
    ]);
    assert.equal(new cc.FlipX().initWithFlipX(true), true);
    assert.equal(new cc.FlipY().initWithFlipY(0), true);
    assert.equal(new cc.Place().initWithPosition({x: 1, y: 2}), true);
});

test("each fires at once: visibility, placement, and their reverses", function () {
    var node = new cc.Node();
    node.setVisible(false);
    assert.equal(fire(cc.Show.create(), node), true);
    assert.equal(node.isVisible(), true);
    fire(cc.Hide.create(), node);
    assert.equal(node.isVisible(), false);
    fire(cc.ToggleVisibility.create(), node);
    assert.equal(node.isVisible(), true);
    fire(cc.Show.create().reverse(), node);
    assert.equal(node.isVisible(), false, "Show reverses to Hide");
    assert(cc.Hide.create().reverse() instanceof cc.Show);
    assert(cc.ToggleVisibility.create().reverse() instanceof cc.ToggleVisibility);
    fire(cc.Place.create({x: 7, y: -2}), node);
    assert.deepEqual(node.getPosition(), {x: 7, y: -2});
    var made = new cc.Place();
    made.initWithPosition({x: 3, y: 4});
    fire(made.reverse(), node);
    assert.deepEqual(node.getPosition(), {x: 3, y: 4});
    assert(made.clone() instanceof cc.Place);
    assert(cc.FlipX.create(true).reverse() instanceof cc.FlipX);
    assert(cc.FlipY.create(true).clone() instanceof cc.FlipY);
    assert.equal(cc.ActionInstant.prototype.isDone.call(made), true);
    // A flip on a node that is not a sprite changes nothing.
    assert.equal(fire(cc.FlipX.create(true), node), true);
});

test("the call-function action's selector target", function () {
    var call = new cc.CallFunc(), node = new cc.Node(), other = new cc.Node();
    assert.equal(call.getTargetCallback(), null);
    call.execute();
    assert.equal(fire(call, node), true, "a call-function action without a callback does nothing");
    call.setTargetCallback(node);
    assert.equal(call.getTargetCallback(), node);
    call.setTargetCallback(node);
    call.setTargetCallback(other);
    assert.equal(call.getTargetCallback(), other);
    checkTable([
        [function () { call.setTargetCallback(null); }, ERR, ["js_tessera_CallFunc_setTargetCallback: " + ERR]],
        [function () { call.setTargetCallback({}); }, INVALID, ["js_tessera_CallFunc_setTargetCallback: " + INVALID]],
        [function () { call.getTargetCallback(1); }, "wrong number of arguments: 1, was expecting 0", []],
    ]);
    assert.equal(call.getTargetCallback(), other);
    assert(call.clone() instanceof cc.CallFunc);
    assert.equal(call.clone().getTargetCallback(), other);
    assert(call.reverse() instanceof cc.CallFunc);
});
