// A script-made sequence of a move and an eased scale, run by the director's action manager at
// the test host's fixed frame time (1/60 s), with moving collections between the frames: the
// values at fixed times are those of the curves, and every script object involved survives.

test("a sequence made by new runs its parts on the frame clock through shrinking collections", function () {
    var node = new cc.Node();
    var ease = cc.EaseBounceOut.create(cc.ScaleTo.create(0.5, 2));
    var seq = new cc.Sequence();
    assert.equal(seq.initWithTwoActions(cc.MoveBy.create(1, {x: 100, y: 0}), ease), true);
    assert.equal(seq.getDuration(), 1.5);
    ease.getInnerAction().mark = "scale";
    seq.mark = "sequence";
    node.runAction(seq);
    // Keeps the node held by the manager once the sequence is done.
    node.runAction(cc.DelayTime.create(100));
    node.resumeSchedulerAndActions();

    // The first frame after the start applies time 0; frame k has run (k - 1) / 60 s.
    // 1.25 s: the scale has run half its 0.5 s; bounce-out(0.5) = 7.5625 (0.5 - 1.5/2.75)^2 + 0.75.
    var bounceHalf = 7.5625 * Math.pow(0.5 - 1.5 / 2.75, 2) + 0.75;
    var frame = 0;
    [
        [1, 0, 1],
        [31, 50, 1],
        [46, 75, 1],
        [61, 100, 1],
        [76, 100, 1 + bounceHalf],
        [91, 100, 2],
    ].forEach(function (c) {
        __testHost.frames(c[0] - frame);
        frame = c[0];
        __testHost.shrinkingGC();
        var at = "after frame " + c[0];
        assert(Math.abs(node.getPositionX() - c[1]) < 1e-3, at + ": x " + node.getPositionX());
        assert(Math.abs(node.getScaleX() - c[2]) < 1e-3, at + ": scale " + node.getScaleX());
        assert.equal(node.getScaleX(), node.getScaleY(), at);
        // The script's own objects and the ones it only reached through results stay paired.
        assert.equal(seq.mark, "sequence", at);
        assert.equal(ease.getInnerAction().mark, "scale", at);
        assert(ease.getInnerAction() instanceof cc.ScaleTo, at);
    });
    // The clock's float sum reaches 1.5 s one frame later; the finished sequence is then removed
    // and, with nothing else holding it, destroyed: its script object says so.
    __testHost.frames(1);
    assert.equal(node.getNumberOfRunningActions(), 1, "the finished sequence was removed");
    assert.equal(node.getScaleX(), 2);
    assert.equal(node.getPositionX(), 100);
    assert.throws(function () { seq.getDuration(); }, "Invalid Native Object");
    node.stopAllActions();
});
