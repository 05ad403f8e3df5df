// The eases: result classes of create, clone and reverse, the inner action's one script object,
// the rate and period families, the elastic overloads and optional period, and dispatch.
require("action_reports.js");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
var PERIOD = Math.fround(0.3);
function move() { return cc.MoveBy.create(1, {x: 100, y: 0}); }
// The eased x of a 100-point move at time t.
function easedX(ease, t) {
    var node = new cc.Node();
    ease.startWithTarget(node);
    ease.update(t);
    return node.getPositionX();
}
function near(actual, expected, what) {
    assert(Math.abs(actual - expected) < 1e-3, what + ": expected " + expected + ", got " + actual);
}

test("create, clone and reverse give each ease its own class", function () {
    [
        ["EaseIn", [2], "EaseIn"], ["EaseOut", [2], "EaseOut"], ["EaseInOut", [2], "EaseInOut"],
        ["EaseExponentialIn", [], "EaseExponentialOut"], ["EaseExponentialOut", [], "EaseExponentialIn"],
        ["EaseExponentialInOut", [], "EaseExponentialInOut"],
        ["EaseSineIn", [], "EaseSineOut"], ["EaseSineOut", [], "EaseSineIn"], ["EaseSineInOut", [], "EaseSineInOut"],
        ["EaseElasticIn", [0.5], "EaseElasticOut"], ["EaseElasticOut", [], "EaseElasticIn"],
        ["EaseElasticInOut", [], "EaseElasticInOut"],
        ["EaseBounceIn", [], "EaseBounceOut"], ["EaseBounceOut", [], "EaseBounceIn"],
        ["EaseBounceInOut", [], "EaseBounceInOut"],
        ["EaseBackIn", [], "EaseBackOut"], ["EaseBackOut", [], "EaseBackIn"], ["EaseBackInOut", [], "EaseBackInOut"],
    ].forEach(function (c) {
        var inner = move(), ease = cc[c[0]].create.apply(null, [inner].concat(c[1]));
        assert.equal(Object.getPrototypeOf(ease), cc[c[0]].prototype, c[0] + " create");
        assert.equal(ease.getInnerAction(), inner, c[0] + " inner action");
        var copy = ease.clone();
        assert.equal(Object.getPrototypeOf(copy), cc[c[0]].prototype, c[0] + " clone");
        assert.notEqual(copy.getInnerAction(), inner, c[0] + " clone's inner action");
        var back = ease.reverse();
        assert.equal(Object.getPrototypeOf(back), cc[c[2]].prototype, c[0] + " reverse");
        assert(back.getInnerAction() instanceof cc.MoveBy, c[0] + " reversed inner action");
    });
    assert.equal(cc.EaseElasticIn.create(move(), 0.5).reverse().getPeriod(), 0.5);
    assert.equal(cc.EaseIn.create(move(), 2).reverse().getRate(), 0.5);
    // An inner action without a reverse gives none.
    assert.equal(cc.EaseIn.create(cc.RotateTo.create(1, 9), 2).reverse(), null);
    assert.equal(cc.EaseSineIn.create(cc.ScaleTo.create(1, 2)).reverse(), null);
});

test("the rate and period families and their initialisers", function () {
    assert.equal(cc.EaseElasticIn.create(move()).getPeriod(), PERIOD);
    assert.equal(cc.EaseElasticIn.create(move(), 0.3).getPeriod(), 0.30000001192092896);
    var elastic = new cc.EaseElasticIn();
    assert.equal(elastic.getPeriod(), 0);
    assert.equal(elastic.getInnerAction(), null);
    assert.equal(elastic.initWithAction(move()), true);
    assert.equal(elastic.getPeriod(), PERIOD);
    assert.equal(elastic.initWithAction(move(), 0.75), true);
    assert.equal(elastic.getPeriod(), 0.75);
    elastic.setPeriod(2);
    assert.equal(elastic.getPeriod(), 2);
    var rate = new cc.EaseIn(move(), 2);
    assert.equal(rate.getRate(), 0, "the constructor ignores its arguments");
    assert.equal(rate.getInnerAction(), null);
    assert.equal(rate.initWithAction(move(), 3), true);
    assert.equal(rate.getRate(), 3);
    rate.setRate(0.5);
    assert.equal(rate.getRate(), 0.5);
    assert.equal(cc.EaseIn.create(move(), "2").getRate(), 2);
    assert(Number.isNaN(cc.EaseIn.create(move(), undefined).getRate()));
    var expo = new cc.EaseExponentialIn();
    assert.equal(expo.initWithAction(move()), true);
    assert.equal(expo.getDuration(), 1);
    var ease = cc.EaseIn.create(move(), 2);
    checkTable([
        [function () { elastic.initWithAction(move(), 1, 2); }, "wrong number of arguments: 3, was expecting 1", []],
        [function () { elastic.initWithAction(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { cc.EaseElasticIn.create(5, 0.3); }, MISS, []],
        [function () { cc.EaseElasticIn.create(move(), 0.3, 1); }, MISS, []],
        [function () { cc.EaseElasticOut.create(move(), Symbol()); }, MISS, []],
        [function () { cc.EaseElasticIn.create({}, 0.3); }, INVALID, ["js_tessera_EaseElasticIn_create: " + INVALID]],
        [function () { cc.EaseIn.create(move()); }, MISS, []],
        [function () { cc.EaseIn.create(5, 2); }, ERR, ["js_tessera_EaseIn_create: " + ERR]],
        [function () { cc.EaseSineIn.create(cc.Show.create()); }, INVALID, ["js_tessera_EaseSineIn_create: " + INVALID]],
        [function () { expo.initWithAction(move(), 2); }, "wrong number of arguments: 2, was expecting 1", []],
        [function () { cc.EaseRateAction.prototype.setRate.call(elastic, 2); }, INVALID,
         ["js_tessera_EaseRateAction_setRate: " + INVALID]],
        [function () { cc.EaseElastic.prototype.getPeriod.call(ease); }, INVALID,
         ["js_tessera_EaseElastic_getPeriod: " + INVALID]],
        [function () { ease.startWithTarget(move()); }, INVALID, ["js_tessera_ActionEase_startWithTarget: " + INVALID]],
    ]);
});

test("each ease's own curve runs, through its own method or the base one", function () {
    near(easedX(cc.EaseIn.create(move(), 2), 0.5), 25, "EaseIn 2");
    near(easedX(cc.EaseOut.create(move(), 2), 0.25), 50, "EaseOut 2");
    near(easedX(cc.EaseSineOut.create(move()), 0.5), 100 * Math.sin(Math.PI / 4), "EaseSineOut");
    near(easedX(cc.EaseExponentialIn.create(move()), 1), 99.9, "EaseExponentialIn ends at 0.999");
    var bounce = cc.EaseBounceIn.create(move()), node = new cc.Node();
    bounce.startWithTarget(node);
    cc.ActionEase.prototype.update.call(bounce, 0.5);
    var viaBase = node.getPositionX();
    near(viaBase, easedX(cc.EaseBounceIn.create(move()), 0.5), "the base method runs the bounce-in curve");
    near(viaBase, 100 * (1 - bounce.bounceTime(0.5)), "bounce-in is 1 - bounce(1 - t)");
    [cc.EaseBounceIn, cc.EaseBounceOut, cc.EaseBounceInOut].forEach(function (k) {
        var b = k.create(move());
        assert.equal(b.bounceTime(1), 1);
        assert.equal(b.bounceTime(0), 0);
    });
    assert.equal(new cc.EaseBounceOut().bounceTime(1), 1);
});
