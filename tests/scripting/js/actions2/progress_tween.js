// The progress and tween actions from scripts: create counts, reverses, the tween's key as text,
// objects made with new, and targets that are neither progress timers nor tween targets.
require("action_reports.js");

var EPA = "Error processing arguments";

test("create, clone and reverse", function () {
    var to = cc.ProgressTo.create(2, 50);
    assert(to instanceof cc.ProgressTo);
    assert.equal(to.reverse(), null);
    assert(to.clone() instanceof cc.ProgressTo);
    var range = cc.ProgressFromTo.create(2, 10, 90);
    var back = range.reverse();
    assert(back instanceof cc.ProgressFromTo);
    assert.notEqual(back, range);
    assert.equal(back.getDuration(), 2);
    var tween = cc.ActionTween.create(1, "width", 0, 100);
    assert(tween.reverse() instanceof cc.ActionTween);
    assert(tween.clone() instanceof cc.ActionTween);
    // Any value with a string form is a key.
    assert(cc.ActionTween.create(1, 5, 0, 1) instanceof cc.ActionTween);
    checkTable([
        [function () { cc.ProgressTo.create(1, 2, 3); }, "wrong number of arguments", []],
        [function () { cc.ProgressFromTo.create(1, 2); }, "wrong number of arguments", []],
        [function () { new cc.ProgressFromTo().initWithDuration(1, 2); }, "wrong number of arguments: 2, was expecting 3", []],
        [function () { cc.ActionTween.create(1, "\uD800", 0, 1); }, EPA,
            ["jsval_to_std_string: " + EPA, "js_tessera_ActionTween_create: " + EPA]],
        [function () { cc.ProgressTo.create(1, NaN); }, "", []],  // floats take NaN
    ]);
});

test("objects made with new wait for initWithDuration; other nodes are left alone", function () {
    var tween = new cc.ActionTween();
    assert.equal(tween.getDuration(), 0);
    assert.equal(tween.initWithDuration(2, "opacity", 0, 1), true);
    assert.equal(tween.getDuration(), 2);
    var node = new cc.Node();
    node.setPositionX(4);
    [tween, cc.ProgressTo.create(1, 50), cc.ProgressFromTo.create(1, 0, 100), new cc.ProgressTo()].forEach(function (a) {
        a.startWithTarget(node);
        a.update(0.5);
        a.update(1);
    });
    assert.equal(node.getPositionX(), 4);
});
