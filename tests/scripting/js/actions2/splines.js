// The spline actions from scripts: their point array has no script class, so splines are made by
// `create` with an array of points (copied in order), initWithDuration refuses every value and
// getPoints gives null; runs end on the last point, relative paths and their reverse, and arrays
// too short for a curve.
require("action_reports.js");

var EPA = "Error processing arguments";

test("point arrays have no script class: getPoints gives null, initWithDuration takes nothing", function () {
    assert.equal(cc.PointArray, undefined);
    var points = [{x: 0, y: 0}, {x: 10, y: 0}, {x: 10, y: 10}];
    var made = cc.CardinalSplineTo.create(2, points, 0.3);
    assert(made instanceof cc.CardinalSplineTo);
    assert.equal(made.getPoints(), null, "the spline has points, scripts see none");
    var spline = new cc.CardinalSplineTo();
    assert.equal(spline.getPoints(), null);
    var node = new cc.Node();
    var I = "js_tessera_CardinalSplineTo_initWithDuration: " + EPA;
    checkTable([
        [function () { spline.initWithDuration(2, points, 0.3); }, EPA, [I]],
        [function () { spline.initWithDuration(2, made, 0.3); }, EPA, [I]],
        [function () { spline.initWithDuration(1, node, 0.5); }, EPA, [I]],
        [function () { spline.initWithDuration(1, null, 0.5); }, EPA, [I]],
        [function () { new cc.CatmullRomBy().initWithDuration(1, points); }, EPA,
            ["js_tessera_CatmullRomBy_initWithDuration: " + EPA]],
        [function () { new cc.CatmullRomTo().initWithDuration(1, spline); }, EPA,
            ["js_tessera_CatmullRomTo_initWithDuration: " + EPA]],
        [function () { spline.initWithDuration(1, points); }, "wrong number of arguments: 2, was expecting 3", []],
        [function () { new cc.CatmullRomTo().initWithDuration(1, points, 0.5); }, "wrong number of arguments: 3, was expecting 2", []],
    ]);
});

test("a spline made by a script runs to its last point; its reverse runs back", function () {
    var node = new cc.Node();
    var path = [{x: 0, y: 0}, {x: 40, y: 0}, {x: 40, y: 30}];
    var to = cc.CatmullRomTo.create(1, path);
    path[2].x = 100;  // copied in
    to.startWithTarget(node);
    to.update(1);
    assert.deepEqual(node.getPosition(), {x: 40, y: 30});
    var back = to.reverse();
    assert(back instanceof cc.CatmullRomTo);
    // The reverse runs the points backwards: from its first point to the original's first.
    back.startWithTarget(node);
    back.update(0);
    assert.deepEqual(node.getPosition(), {x: 40, y: 30});
    back.update(1);
    assert.deepEqual(node.getPosition(), {x: 0, y: 0});

    node.setPositionX(100);
    node.setPositionY(100);
    var by = cc.CardinalSplineBy.create(1, [{x: 0, y: 0}, {x: 10, y: 0}, {x: 10, y: 10}], 0);
    by.startWithTarget(node);
    by.update(1);
    assert.deepEqual(node.getPosition(), {x: 110, y: 110});
    var home = by.reverse();
    assert(home instanceof cc.CardinalSplineBy);
    home.startWithTarget(node);
    home.update(1);
    assert.deepEqual(node.getPosition(), {x: 100, y: 100});
    // updatePosition goes through the object's class: the relative form adds its start.
    cc.CardinalSplineTo.prototype.updatePosition.call(home, {x: 1, y: 2});
    assert.deepEqual(node.getPosition(), {x: 111, y: 112});
});

test("fewer than two points leave the node where it is; a spline that never started moves nothing", function () {
    var node = new cc.Node();
    node.setPositionX(5);
    [[], [{x: 50, y: 50}]].forEach(function (points) {
        var spline = cc.CardinalSplineTo.create(1, points, 0.5);
        spline.startWithTarget(node);
        spline.update(0.5);
        spline.update(1);
        assert.deepEqual(node.getPosition(), {x: 5, y: 0}, points.length + " points");
    });
    [new cc.CardinalSplineTo(), new cc.CardinalSplineBy(), new cc.CatmullRomTo(), new cc.CatmullRomBy()]
        .forEach(function (spline) {
            assert.equal(spline.updatePosition({x: 1, y: 1}), undefined);
            spline.update(0.5);
            assert.equal(spline.clone().getPoints(), null);
            assert.equal(Object.getPrototypeOf(spline.reverse()), Object.getPrototypeOf(spline));
        });
});
