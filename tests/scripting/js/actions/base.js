// The base actions (Action, FiniteTimeAction, Speed, Follow): the frame's messages and failure
// reports, the class checks of `this` and of object arguments, results and tags.
require("action_reports.js");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
function move() { return cc.MoveBy.create(1, {x: 100, y: 0}); }

test("messages and failure reports of the frame", function () {
    var speed = cc.Speed.create(move(), 2), node = new cc.Node();
    checkTable([
        // `this` without a native, whatever the count, before the count check.
        [function () { cc.Action.prototype.getTag.call({}); }, INVALID, ["js_tessera_Action_getTag: " + INVALID]],
        [function () { cc.Speed.prototype.setSpeed.call({}, 1, 2, 3); }, INVALID,
         ["js_tessera_Speed_setSpeed: " + INVALID]],
        // `this` of another class fails alike.
        [function () { cc.Speed.prototype.getSpeed.call(move()); }, INVALID, ["js_tessera_Speed_getSpeed: " + INVALID]],
        [function () { cc.Action.prototype.getTag.call(node); }, INVALID, ["js_tessera_Action_getTag: " + INVALID]],
        // Counts: instance methods name both counts, static functions neither; no report.
        [function () { speed.setTag(1, 2); }, "wrong number of arguments: 2, was expecting 1", []],
        [function () { speed.getTag(0); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.Speed.create(move()); }, MISS, []],
        [function () { cc.Follow.create(); }, MISS, []],
        [function () { cc.Follow.create(node, {x: 0, y: 0, width: 1, height: 1}, 3); }, MISS, []],
        [function () { cc.Follow.create(node).initWithTarget(node, {x: 0, y: 0, width: 1, height: 1}, 3); },
         "wrong number of arguments: 3, was expecting 1", []],
        [function () { new cc.Speed(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { new cc.Follow(1, 2); }, "wrong number of arguments: 2, was expecting 0", []],
        // Conversions of a single signature, static ones included.
        [function () { cc.Speed.create(null, 2); }, ERR, ["js_tessera_Speed_create: " + ERR]],
        [function () { cc.Speed.create({}, 2); }, INVALID, ["js_tessera_Speed_create: " + INVALID]],
        [function () { cc.Speed.create(move(), NaN); }, "", []],
        // An inherited method reports under its own class.
        [function () { speed.setTag("abc"); }, ERR, ["jsval_to_int32: " + ERR, "js_tessera_Action_setTag: " + ERR]],
        [function () { cc.Follow.create(node, null); }, ERR,
         ["jsval_to_ccrect: " + ERR, "js_tessera_Follow_create: " + ERR]],
        // Object arguments are class-checked: an action is no node, a node no interval action, and
        // Speed and Follow are no finite-time actions.
        [function () { speed.startWithTarget(move()); }, INVALID, ["js_tessera_Speed_startWithTarget: " + INVALID]],
        [function () { cc.Speed.create(node, 2); }, INVALID, ["js_tessera_Speed_create: " + INVALID]],
        [function () { cc.Speed.create(cc.Show.create(), 2); }, INVALID, ["js_tessera_Speed_create: " + INVALID]],
        [function () { speed.setInnerAction(speed); }, INVALID, ["js_tessera_Speed_setInnerAction: " + INVALID]],
        [function () { new cc.Sequence().initWithTwoActions(move(), speed); }, INVALID,
         ["js_tessera_Sequence_initWithTwoActions: " + INVALID]],
        [function () { new cc.Spawn().initWithTwoActions(cc.Follow.create(node), move()); }, INVALID,
         ["js_tessera_Spawn_initWithTwoActions: " + INVALID]],
        // The refusing constructor's error is catchable.
        [function () { new cc.Action(); }, "Action cannot be constructed", []],
        [function () { new cc.FiniteTimeAction(1); }, "FiniteTimeAction cannot be constructed", []],
    ]);
});

test("targets, clones and the one script object of a native", function () {
    var a = move(), node = new cc.Node();
    assert.equal(a.getTarget(), null);
    assert.equal(a.getOriginalTarget(), null);
    a.startWithTarget(node);
    assert.equal(a.getTarget(), node);
    assert.equal(a.getTarget(), a.getTarget());
    assert.equal(a.getOriginalTarget(), node);
    a.stop();
    assert.equal(a.getTarget(), null);
    assert.equal(a.getOriginalTarget(), node);
    var other = new cc.Node();
    a.setTarget(other);
    a.setOriginalTarget(other);
    assert.equal(a.getTarget(), other);
    assert.equal(a.getOriginalTarget(), other);
    var c1 = a.clone(), c2 = a.clone();
    assert.notEqual(c1, c2);
    assert(c1 instanceof cc.MoveBy);
    assert.equal(c1.getTarget(), null);
    assert.equal(c1.getDuration(), 1);
    a.setDuration(3);
    assert.equal(a.getDuration(), 3);
    assert(cc.FiniteTimeAction.prototype.reverse.call(a) instanceof cc.MoveBy);
    assert.equal(cc.Action.prototype.isDone.call(cc.RepeatForever.create(move())), false);
});

test("tags are 32-bit integers and find their action again, negative ones too", function () {
    var node = new cc.Node(), manager = node.getActionManager();
    assert(manager instanceof cc.ActionManager);
    var a = move(), b = move();
    assert.equal(a.getTag(), -1);
    a.setTag(-5);
    b.setTag(7.9);
    assert.equal(a.getTag(), -5);
    assert.equal(b.getTag(), 7);
    node.runAction(a);
    node.runAction(b);
    assert.equal(node.getActionByTag(-5), a);
    assert.equal(manager.getActionByTag(-5, node), a);
    assert.equal(manager.getActionByTag(7, node), b);
    assert.equal(manager.getActionByTag(0, node), null);
    manager.removeActionByTag(-5, node);
    assert.equal(manager.getNumberOfRunningActionsInTarget(node), 1);
    node.stopAllActions();
});

test("Speed scales its inner action's clock; one without an inner action does nothing", function () {
    var node = new cc.Node(), keep = cc.DelayTime.create(100);
    node.runAction(keep);
    var s = new cc.Speed();
    assert.equal(s.getSpeed(), 0);
    assert.equal(s.getInnerAction(), null);
    assert.equal(s.isDone(), true);
    s.startWithTarget(node);
    s.step(0.5);
    s.stop();
    assert.equal(s.clone().getInnerAction(), null);
    assert.equal(s.reverse(), null);
    var inner = move();
    assert.equal(s.initWithAction(inner, 2), true);
    assert.equal(s.getInnerAction(), inner);
    assert.equal(s.getSpeed(), 2);
    s.setSpeed(4);
    assert.equal(s.getSpeed(), 4);
    s.startWithTarget(node);
    s.step(0);
    s.step(0.125);
    assert.equal(node.getPositionX(), 50);
    assert.equal(s.isDone(), false);
    s.step(0.125);
    assert.equal(node.getPositionX(), 100);
    assert.equal(s.isDone(), true);
    var back = s.reverse();
    assert(back instanceof cc.Speed);
    assert.equal(back.getSpeed(), 4);
    assert(back.getInnerAction() instanceof cc.MoveBy);
    assert.equal(cc.Speed.create(cc.RotateTo.create(1, 90), 1).reverse(), null);
});

test("Follow: the zero rectangle means no boundary", function () {
    var node = new cc.Node();
    var loose = cc.Follow.create(node);
    assert(loose instanceof cc.Follow);
    assert.equal(loose.isBoundarySet(), false);
    var bounded = cc.Follow.create(node, {x: 0, y: 0, width: 2000, height: 2000});
    assert.equal(bounded.isBoundarySet(), true);
    bounded.setBoudarySet(false);
    assert.equal(bounded.isBoundarySet(), false);
    var made = new cc.Follow();
    assert.equal(made.isDone(), true);
    assert.equal(made.initWithTarget(node), true);
    assert.equal(made.isBoundarySet(), false);
    assert.equal(made.initWithTarget(node, {x: 0, y: 0, width: 10, height: 10}), true);
    assert.equal(made.isBoundarySet(), true);
    assert(made.clone() instanceof cc.Follow);
    assert(made.reverse() instanceof cc.Follow);
});

test("an unretained native dies with the frame's pool and its script object says so", function () {
    var s = new cc.Speed(), kept = move(), node = new cc.Node();
    node.runAction(kept);
    __testHost.frames(1);
    var got = outcome(function () { s.getSpeed(); });
    assert.equal(got.message, INVALID);
    assert.deepEqual(got.reports, ["js_tessera_Speed_getSpeed: " + INVALID]);
    // The running action (and its target, which the manager holds) live on.
    assert.equal(kept.getDuration(), 1);
    assert.equal(node.getNumberOfRunningActions(), 1);
    node.stopAllActions();
});

test("an action kept past its node's end finds no target: stepping and updating it change nothing", function () {
    // Removed from the action manager by the node's cleanup, started by hand, or run by a sequence.
    var cases = [
        function (a, n) { n.runAction(a); __testHost.frames(1); n.stopAllActions(); },
        function (a, n) { a.startWithTarget(n); },
        function (a, n) {
            sequence = cc.Sequence.create(a, cc.DelayTime.create(5));
            sequence.retain();
            sequence.startWithTarget(n);
            sequence.step(0);
            sequence.step(0.1);
        },
    ];
    var sequence = null;
    cases.forEach(function (start, i) {
        var a = cc.MoveBy.create(1, {x: 10, y: 0}), n = new cc.Node();
        a.retain();
        n.retain();
        start(a, n);
        assert.equal(a.getOriginalTarget(), n, "case " + i);
        n.release();
        __testHost.frames(1);
        __testHost.shrinkingGC();
        assert.equal(a.getTarget(), null, "case " + i + ": the target has gone");
        assert.equal(a.getOriginalTarget(), null, "case " + i);
        a.step(0.25);
        a.update(0.5);
        a.stop();
        if (sequence) {
            sequence.step(0.5);
            sequence.release();
            sequence = null;
        }
        // The action runs again on a new node.
        var next = new cc.Node();
        next.runAction(a);
        __testHost.frames(1);
        assert.equal(a.getTarget(), next, "case " + i);
        next.stopAllActions();
        a.release();
    });
});
