// The interval actions of the first group: overloads by count, count and conversion errors,
// narrowing of counts, inherited wrappers, the composites' inner actions and their guards.
require("action_reports.js");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
function p(x, y) { return {x: x, y: y}; }
function move() { return cc.MoveBy.create(1, p(100, 0)); }
// Runs the action on a fresh node from its start to the given time fraction; returns the node.
function runTo(action, t, setUp) {
    var node = new cc.Node();
    if (setUp) setUp(node);
    action.startWithTarget(node);
    action.step(0);
    action.step(t * action.getDuration());
    return node;
}

test("the count picks the overload of the rotations and scales", function () {
    var two = function (n) { return [n.getRotationX(), n.getRotationY(), n.getScaleX(), n.getScaleY()]; };
    [
        [cc.RotateTo.create(1, 90), [90, 90, 1, 1]],
        [cc.RotateTo.create(1, 90, 45), [90, 45, 1, 1]],
        [cc.RotateBy.create(1, 30), [30, 30, 1, 1]],
        [cc.RotateBy.create(1, 30, -30), [30, -30, 1, 1]],
        [cc.ScaleTo.create(1, 2), [0, 0, 2, 2]],
        [cc.ScaleTo.create(1, 2, 3), [0, 0, 2, 3]],
        [cc.ScaleBy.create(1, 2), [0, 0, 2, 2]],
        [cc.ScaleBy.create(1, 2, 0.5), [0, 0, 2, 0.5]],
    ].forEach(function (c) { assert.deepEqual(two(runTo(c[0], 1)), c[1], String(c[1])); });
    var r = new cc.RotateTo();
    assert.equal(r.initWithDuration(1, 10, 20), true);
    assert.deepEqual(two(runTo(r, 1)), [10, 20, 1, 1]);
    var s = new cc.ScaleBy();
    assert.equal(s.initWithDuration(2, 3), true);
    assert.equal(s.getDuration(), 2);
    assert.deepEqual(two(runTo(s, 1)), [0, 0, 3, 3]);

    var rotateTo = new cc.RotateTo();
    var cases = [];
    ["RotateTo", "RotateBy", "ScaleTo", "ScaleBy"].forEach(function (name) {
        cases.push([function () { cc[name].create(1); }, MISS, []]);
        cases.push([function () { cc[name].create(1, 2, 3, 4); }, MISS, []]);
        // A failed conversion in the selected form is the same miss, without a report.
        cases.push([function () { cc[name].create(1, Symbol()); }, MISS, []]);
    });
    ["RotateTo", "RotateBy", "ScaleTo"].forEach(function (name) {
        var made = new cc[name]();
        cases.push([function () { made.initWithDuration(1); }, MISS, []]);
        cases.push([function () { made.initWithDuration(1, 2, 3, 4); }, MISS, []]);
        cases.push([function () { made.initWithDuration({valueOf: function () { throw new Error("no"); }}, 2); },
                    MISS, []]);
    });
    cases.push([function () { rotateTo.initWithDuration.call({}, 1, 2); }, INVALID,
                ["js_tessera_RotateTo_initWithDuration: " + INVALID]]);
    checkTable(cases);
});

test("single signatures: counts, conversions and narrowing", function () {
    var moveBy = new cc.MoveBy();
    checkTable([
        [function () { cc.MoveBy.create(1); }, MISS, []],
        [function () { moveBy.initWithDuration(1); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { cc.MoveTo.create(1, null); }, ERR, ["jsval_to_ccpoint: " + ERR, "js_tessera_MoveTo_create: " + ERR]],
        [function () { cc.JumpBy.create(1, p(0, 0), 10, NaN); }, ERR,
         ["jsval_to_int32: " + ERR, "js_tessera_JumpBy_create: " + ERR]],
        [function () { cc.SkewTo.create(1, 2); }, MISS, []],
        [function () { new cc.SkewTo(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { new cc.RepeatForever(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { new cc.ActionInterval(); }, "ActionInterval cannot be constructed", []],
        [function () { cc.Repeat.create(move(), -1, 1); }, MISS, []],
    ]);
    // Jumps and times truncate toward zero; a negative times saturates at 0.
    var jump = cc.JumpBy.create(1, p(0, 0), 10, 2.9);
    assert.equal(runTo(jump, 0.25).getPositionY(), 10, "two jumps: the top of the first at a quarter");
    assert.equal(cc.Repeat.create(move(), 2.5).getDuration(), 2);
    assert(cc.Repeat.create(move(), -3).getDuration() < 1e-6);
    assert(cc.Repeat.create(move(), 4294967296).getDuration() > 4e9, "saturated, not wrapped");
    var repeat = new cc.Repeat(move(), 2);
    assert.equal(repeat.getInnerAction(), null);
    assert.equal(repeat.getDuration(), 0);
    assert.equal(runTo(cc.SkewBy.create(1, 10, 20), 1).getSkewY(), 20);
    assert.equal(runTo(cc.JumpTo.create(2, p(40, 0), 5, 1), 1).getPositionX(), 40);
});

test("inherited wrappers act through the native's own class", function () {
    assert.equal(cc.MoveTo.prototype.update, cc.MoveBy.prototype.update);
    assert.equal(cc.JumpTo.prototype.initWithDuration, cc.JumpBy.prototype.initWithDuration);
    assert.equal(cc.ScaleBy.prototype.initWithDuration, cc.ScaleTo.prototype.initWithDuration);
    assert.equal(cc.MoveTo.prototype.reverse, cc.MoveBy.prototype.reverse);
    assert.equal(cc.ActionInterval.prototype.isDone.call(cc.RepeatForever.create(move())), false);
    var jumpTo = new cc.JumpTo();
    assert.equal(jumpTo.initWithDuration(1, p(5, 5), 2, 1), true);
    assert.equal(jumpTo.getDuration(), 1);
    // A MoveTo reverses to a MoveBy of the delta of its last start.
    var to = cc.MoveTo.create(1, p(50, 0));
    runTo(to, 1, function (n) { n.setPositionX(10); });
    var back = to.reverse();
    assert(back instanceof cc.MoveBy && !(back instanceof cc.MoveTo));
    assert.equal(runTo(back, 1).getPositionX(), -40);
    var moved = cc.MoveTo.create(1, p(30, 0));
    assert.equal(cc.MoveBy.prototype.update.call(moved, 0) === undefined, true);
    assert.equal(cc.RotateTo.create(1, 9).reverse(), null);
    assert.equal(cc.SkewTo.create(1, 9, 9).reverse(), null);
    assert.equal(cc.JumpTo.create(1, p(1, 1), 1, 1).reverse(), null);
    assert.equal(cc.ScaleTo.create(1, 9).reverse(), null);
    assert(cc.ScaleBy.create(1, 2).reverse() instanceof cc.ScaleBy);
    assert(cc.SkewBy.create(1, 2, 3).reverse() instanceof cc.SkewBy);
});

test("setInnerAction of the repeats changes the inner action in place", function () {
    var node = new cc.Node();
    var m = move(), inner = cc.Repeat.create(m, 2), outer = cc.Repeat.create(inner, 3);
    node.runAction(outer);
    assert.equal(outer.getInnerAction(), inner);
    assert.equal(outer.getDuration(), 6);
    outer.setInnerAction(inner);
    assert.equal(outer.getInnerAction(), inner);
    __testHost.frames(1);
    // The inner action's own part becomes the inner action: it stays alive, the old one goes.
    outer.setInnerAction(m);
    assert.equal(outer.getInnerAction(), m);
    assert.equal(m.getDuration(), 1);
    assert.equal(outer.getDuration(), 6, "the duration stays what initWithAction made it");
    assert.equal(outcome(function () { inner.getDuration(); }).message, INVALID);
    node.stopAllActions();

    var forever = cc.RepeatForever.create(move()), other = cc.RotateBy.create(2, 90);
    forever.setInnerAction(other);
    assert.equal(forever.getInnerAction(), other);
    assert.equal(forever.isDone(), false);
    checkTable([
        [function () { forever.setInnerAction(cc.Show.create()); }, INVALID,
         ["js_tessera_RepeatForever_setInnerAction: " + INVALID]],
        [function () { cc.RepeatForever.create(cc.Place.create(p(1, 1))); }, INVALID,
         ["js_tessera_RepeatForever_create: " + INVALID]],
        [function () { new cc.RepeatForever().initWithAction(cc.Speed.create(move(), 1)); }, INVALID,
         ["js_tessera_RepeatForever_initWithAction: " + INVALID]],
        [function () { cc.Repeat.create(cc.Follow.create(new cc.Node()), 2); }, INVALID,
         ["js_tessera_Repeat_create: " + INVALID]],
    ]);
    assert(cc.Repeat.create(cc.Show.create(), 2) instanceof cc.Repeat, "an instant action repeats");
});

test("initWithTwoActions: the first failure decides the message", function () {
    var seq = new cc.Sequence();
    checkTable([
        [function () { seq.initWithTwoActions(5, {}); }, INVALID, ["js_tessera_Sequence_initWithTwoActions: " + INVALID]],
        [function () { seq.initWithTwoActions(5, move()); }, ERR, ["js_tessera_Sequence_initWithTwoActions: " + ERR]],
        [function () { seq.initWithTwoActions(move()); }, "wrong number of arguments: 1, was expecting 2", []],
    ]);
    assert.equal(seq.initWithTwoActions(move(), cc.DelayTime.create(0.5)), true);
    assert.equal(seq.getDuration(), 1.5);
    var spawn = new cc.Spawn();
    assert.equal(spawn.initWithTwoActions(move(), cc.RotateBy.create(2, 90)), true);
    assert.equal(spawn.getDuration(), 2);
    var node = runTo(spawn, 1);
    assert.equal(node.getPositionX(), 100);
    assert.equal(node.getRotation(), 90);
    assert(spawn.reverse() instanceof cc.Spawn);
    assert(seq.clone() instanceof cc.Sequence);
    assert.equal(new cc.Sequence().initWithTwoActions(move(), cc.RotateTo.create(1, 3)), true);
});

test("a curve given to initWithDuration is the three-point array of create", function () {
    var by = new cc.BezierBy();
    assert.equal(by.initWithDuration(2, [p(0, 50), p(100, 50), p(100, 0)]), true);
    var node = runTo(by, 0.5, function (n) { n.setPositionX(10); n.setPositionY(10); });
    assert.deepEqual(node.getPosition(), p(60, 47.5));
    var to = new cc.BezierTo();
    assert.equal(to.initWithDuration(1, [p(0, 0), p(0, 0), p(30, 40), p(9, 9)]), true);
    assert.deepEqual(runTo(to, 1, function (n) { n.setPositionX(5); n.setPositionY(5); }).getPosition(), p(30, 40));
    assert(by.reverse() instanceof cc.BezierBy);
    assert.equal(to.reverse(), null);
    checkTable([
        [function () { by.initWithDuration(1, [p(1, 1), p(2, 2)]); }, ERR,
         ["jsval_to_BezierConfig: " + ERR, "js_tessera_BezierBy_initWithDuration: " + ERR]],
        [function () { by.initWithDuration(1, p(1, 1)); }, "Object must be an array",
         ["jsval_to_ccarray_of_CCPoint: Object must be an array", "js_tessera_BezierBy_initWithDuration: " + ERR]],
        [function () { by.initWithDuration(1, [p(1, 1), null, p(2, 2)]); }, ERR,
         ["jsval_to_ccpoint: " + ERR, "jsval_to_ccarray_of_CCPoint: " + ERR,
          "js_tessera_BezierBy_initWithDuration: " + ERR]],
    ]);
});

test("actions made by new run, clone and reverse without effect until initialised", function () {
    [["Sequence"], ["Spawn"], ["Repeat"], ["RepeatForever"], ["Speed"], ["TargetedAction"], ["EaseIn"],
     ["EaseElasticIn"], ["EaseBounceOut"], ["EaseSineInOut"]].forEach(function (c) {
        var action = new cc[c[0]](), node = new cc.Node();
        node.setPositionX(3); node.setPositionY(4);
        action.startWithTarget(node);
        action.step(0);
        action.step(0.5);
        if (action.update) action.update(0.5);
        action.stop();
        var clone = action.clone();
        assert(clone === null || clone instanceof cc[c[0]], c[0] + " clone");
        assert.equal(action.reverse(), null, c[0] + " reverse");
        assert.deepEqual(node.getPosition(), p(3, 4), c[0]);
    });
});
