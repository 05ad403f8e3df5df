// Fades, tints, delays, blinks, targeted actions and the action manager: the narrowing of
// opacities and colour deltas, result classes, the overload form of getForcedTarget, and the
// manager's tags, targets, pause flags and sets.
require("action_reports.js");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
function p(x, y) { return {x: x, y: y}; }
function move() { return cc.MoveBy.create(1, p(100, 0)); }
function colourNode(r, g, b, opacity) {
    var node = new cc.NodeRGBA();
    node.setColor({r: r, g: g, b: b});
    node.setOpacity(opacity);
    return node;
}
function runTo(action, node, t) {
    action.startWithTarget(node);
    action.step(0);
    action.step(t * action.getDuration());
    return node;
}

test("opacities keep their low 8 bits, colour deltas their low 16 as signed values", function () {
    [[256, 0], [300, 44], [-1, 255], [127.9, 127], [255, 255]].forEach(function (c) {
        var node = runTo(cc.FadeTo.create(1, c[0]), colourNode(0, 0, 0, 100), 1);
        assert.equal(node.getOpacity(), c[1], "FadeTo " + c[0]);
    });
    var made = new cc.FadeTo();
    assert.equal(made.initWithDuration(2, 511), true);
    assert.equal(runTo(made, colourNode(0, 0, 0, 0), 1).getOpacity(), 255);
    assert.deepEqual(runTo(cc.TintTo.create(1, 255, 128.6, 0), colourNode(9, 9, 9, 255), 1).getColor(),
                     {r: 255, g: 128, b: 0});
    assert.deepEqual(runTo(cc.TintTo.create(1, 256, -1, 300), colourNode(9, 9, 9, 255), 1).getColor(),
                     {r: 0, g: 255, b: 44});
    // 40000 wraps to -25536: the red channel goes down (and stops at 0), the reverse goes up.
    var tint = cc.TintBy.create(1, 40000, -300, 0);
    assert.deepEqual(runTo(tint, colourNode(200, 200, 200, 255), 1).getColor(), {r: 0, g: 0, b: 200});
    assert.deepEqual(runTo(tint.reverse(), colourNode(200, 200, 200, 255), 1).getColor(), {r: 255, g: 255, b: 200});
    assert.deepEqual(runTo(cc.TintBy.create(1, 65546, -65546, 0), colourNode(100, 100, 100, 255), 1).getColor(),
                     {r: 110, g: 90, b: 100});
    var by = new cc.TintBy();
    assert.equal(by.initWithDuration(1, -10, 0, 10), true);
    assert.deepEqual(runTo(by, colourNode(5, 5, 250, 255), 1).getColor(), {r: 0, g: 5, b: 255}, "clamped");
    checkTable([
        [function () { cc.TintBy.create(1, Symbol(), 0, 0); }, "can't convert symbol to number",
         ["jsval_to_int32: " + ERR, "js_tessera_TintBy_create: " + ERR]],
        [function () { cc.TintBy.create(1, NaN, 0, 0); }, ERR,
         ["jsval_to_int32: " + ERR, "js_tessera_TintBy_create: " + ERR]],
        [function () { cc.FadeTo.create(1, NaN); }, ERR, ["jsval_to_uint16: " + ERR, "js_tessera_FadeTo_create: " + ERR]],
        [function () { by.initWithDuration(1, 2, 3); }, "wrong number of arguments: 3, was expecting 4", []],
        [function () { cc.FadeIn.create(1, 2); }, MISS, []],
        [function () { cc.TintTo.create(1, 2, 3); }, MISS, []],
    ]);
});

test("blinks truncate; NaN blinks fail; a number argument passes NaN through", function () {
    var node = new cc.Node(), blink = cc.Blink.create(1, 3.9);
    blink.startWithTarget(node);
    [[0.1, false], [0.3, true], [0.4, false], [0.9, true]].forEach(function (c) {
        blink.update(c[0]);
        assert.equal(node.isVisible(), c[1], "three blinks at " + c[0]);
    });
    blink.stop();
    assert.equal(node.isVisible(), true, "stop puts back the visibility of the start");
    var got = outcome(function () { return cc.Blink.create(1, NaN); });
    assert.equal(got.message, ERR);
    assert.deepEqual(got.reports, ["jsval_to_int32: " + ERR, "js_tessera_Blink_create: " + ERR]);
    assert(Number.isNaN(cc.DelayTime.create(NaN).getDuration()));
    var made = new cc.Blink(1, 2);
    assert.equal(made.getDuration(), 0, "the constructor ignores its arguments");
    assert.equal(made.initWithDuration(2, 4), true);
    assert.equal(made.getDuration(), 2);
});

test("reverse results come under their own classes", function () {
    assert(cc.FadeIn.create(1).reverse() instanceof cc.FadeOut);
    assert(cc.FadeOut.create(1).reverse() instanceof cc.FadeIn);
    assert(cc.DelayTime.create(1).reverse() instanceof cc.DelayTime);
    assert(cc.Blink.create(1, 2).reverse() instanceof cc.Blink);
    assert(cc.TintBy.create(1, 1, 2, 3).reverse() instanceof cc.TintBy);
    assert.equal(cc.FadeTo.create(1, 9).reverse(), null);
    assert.equal(cc.TintTo.create(1, 1, 2, 3).reverse(), null);
    var fade = cc.FadeIn.create(2);
    assert(fade.clone() instanceof cc.FadeIn);
    assert.equal(runTo(fade, colourNode(0, 0, 0, 0), 0.5).getOpacity(), 127);
    assert.equal(runTo(cc.FadeOut.create(1), colourNode(0, 0, 0, 255), 1).getOpacity(), 0);
});

test("a targeted action runs on its forced target and gives back that very object", function () {
    var holder = new cc.Node(), sprite = new cc.NodeRGBA();
    var targeted = cc.TargetedAction.create(sprite, move());
    assert.equal(targeted.getForcedTarget(), sprite);
    runTo(targeted, holder, 1);
    assert.equal(sprite.getPositionX(), 100);
    assert.equal(holder.getPositionX(), 0);
    var other = new cc.Node();
    targeted.setForcedTarget(other);
    assert.equal(targeted.getForcedTarget(), other);
    assert(targeted.reverse() instanceof cc.TargetedAction);
    assert.equal(targeted.clone().getForcedTarget(), other);
    var made = new cc.TargetedAction();
    assert.equal(made.getForcedTarget(), null);
    assert.equal(made.initWithTarget(sprite, cc.Show.create()), true);
    assert.equal(made.getForcedTarget(), sprite);
    checkTable([
        [function () { targeted.getForcedTarget(1); }, MISS, []],
        [function () { cc.TargetedAction.prototype.getForcedTarget.call({}, 1); }, INVALID,
         ["js_tessera_TargetedAction_getForcedTarget: " + INVALID]],
        [function () { new cc.TargetedAction(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.TargetedAction.create(move(), move()); }, INVALID,
         ["js_tessera_TargetedAction_create: " + INVALID]],
        [function () { cc.TargetedAction.create(sprite, cc.Speed.create(move(), 1)); }, INVALID,
         ["js_tessera_TargetedAction_create: " + INVALID]],
        [function () { made.initWithTarget(sprite); }, "wrong number of arguments: 1, was expecting 2", []],
    ]);
});

test("a new action manager is empty and keys its records by any engine object", function () {
    var manager = new cc.ActionManager(), node = new cc.Node();
    assert.equal(manager.getNumberOfRunningActionsInTarget(node), 0);
    assert.equal(manager.getActionByTag(-5, node), null);
    var a = move(), b = cc.RotateBy.create(1, 9);
    b.setTag(-5);
    manager.addAction(a, node, false);
    manager.addAction(b, node, false);
    var count = manager.getNumberOfRunningActionsInTarget(node);
    assert.equal(count, 2);
    assert(Number.isInteger(count));
    assert.equal(manager.getActionByTag(-5, node), b);
    assert.equal(manager.getNumberOfRunningActionsInTarget(a), 0, "an action is an engine object too");
    manager.removeAction(a);
    assert.equal(manager.getNumberOfRunningActionsInTarget(node), 1);
    manager.removeActionByTag(-5, node);
    assert.equal(manager.getNumberOfRunningActionsInTarget(node), 0);
    manager.addAction(move(), node, false);
    manager.removeAllActionsFromTarget(node);
    assert.equal(manager.getNumberOfRunningActionsInTarget(node), 0);
    manager.addAction(move(), node, false);
    manager.removeAllActions();
    assert.equal(manager.getNumberOfRunningActionsInTarget(node), 0);
    checkTable([
        [function () { manager.addAction(move(), move(), false); }, INVALID,
         ["js_tessera_ActionManager_addAction: " + INVALID]],
        [function () { manager.addAction(node, node, false); }, INVALID,
         ["js_tessera_ActionManager_addAction: " + INVALID]],
        // The tag is converted even when the target is unusable; the first failure is raised.
        [function () { manager.getActionByTag("x", {}); }, ERR,
         ["jsval_to_int32: " + ERR, "js_tessera_ActionManager_getActionByTag: " + INVALID]],
        [function () { manager.getActionByTag(1, null); }, ERR, ["js_tessera_ActionManager_getActionByTag: " + ERR]],
        [function () { manager.resumeTargets([]); }, INVALID, ["js_tessera_ActionManager_resumeTargets: " + INVALID]],
        [function () { manager.addAction(move(), node); }, "wrong number of arguments: 2, was expecting 3", []],
    ]);
});

test("pause flags of new and known targets, and the set of paused targets", function () {
    var manager = new cc.ActionManager(), quiet = new cc.Node(), busy = new cc.Node();
    manager.addAction(move(), quiet, "yes");
    manager.addAction(move(), quiet, 0);
    manager.addAction(move(), busy, "");
    var paused = manager.pauseAllRunningActions();
    assert(paused instanceof cc.Set);
    assert.equal(paused.count(), 1);
    assert.equal(paused.containsObject(busy), true);
    assert.equal(paused.containsObject(quiet), false, "a known target keeps its paused state");
    manager.resumeTargets(paused);
    manager.resumeTarget(quiet);
    assert.equal(manager.pauseAllRunningActions().count(), 2);
    manager.pauseTarget(busy);
    __testHost.frames(1);
    // The autoreleased set is gone with the frame.
    var got = outcome(function () { manager.resumeTargets(paused); });
    assert.equal(got.message, INVALID);
    assert.deepEqual(got.reports, ["js_tessera_ActionManager_resumeTargets: " + INVALID]);
});
