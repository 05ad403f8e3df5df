// The spline actions and their point array from scripts: a point array filled by a script keeps
// copies of its points in order and reverses; splines made with new take only a point array; runs
// end on the last point, relative paths and their reverse, and arrays too short for a curve.
require("action_reports.js");

var EPA = "Error processing arguments";

function pointsOf(array) {
    var out = [];
    for (var i = 0; i < array.count(); ++i) out.push(array.getPointAt(i));
    return out;
}
function array(points) {
    var made = cc.PointArray.create(points.length);
    points.forEach(function (p) { made.appendPoint(p); });
    return made;
}

test("a point array holds copies of its points in order and reverses", function () {
    var a = {x: 1, y: 2}, b = {x: 3, y: 4}, c = {x: 5, y: 6};
    var points = cc.PointArray.create(10);
    assert.equal(points.count(), 0);
    assert.deepEqual(points.getPointAt(0), {x: 0, y: 0}, "an empty array answers (0, 0)");
    points.appendPoint(a);
    points.appendPoint(b);
    points.appendPoint(c);
    a.x = 100;  // copied in
    assert.deepEqual(pointsOf(points), [{x: 1, y: 2}, b, c]);
    var reversed = points.reversedCopy();
    assert.deepEqual(pointsOf(reversed), [c, b, {x: 1, y: 2}]);
    assert.deepEqual(pointsOf(points), [{x: 1, y: 2}, b, c], "the original keeps its order");
    var copy = points.clone();
    assert.notEqual(copy, points);
    assert.deepEqual(pointsOf(copy), pointsOf(points));
    // Indices clamp into the array; edits outside it are ignored.
    assert.deepEqual(points.getPointAt(-1), {x: 1, y: 2});
    assert.deepEqual(points.getPointAt(3), c);
    points.insertPoint({x: 7, y: 7}, 0);
    points.insertPoint({x: 9, y: 9}, 9);
    points.removePointAt(3);
    points.removePointAt(3);
    points.removePointAt(8);
    points.replacePoint({x: 8, y: 8}, 1);
    points.replacePoint({x: 8, y: 8}, 5);
    assert.deepEqual(pointsOf(points), [{x: 7, y: 7}, {x: 8, y: 8}, b]);
    points.setPoints([c, a]);
    assert.deepEqual(pointsOf(points), [c, {x: 100, y: 2}]);
    assert.deepEqual(pointsOf(copy), [{x: 1, y: 2}, b, c], "a clone has its own points");
    checkTable([
        [function () { new cc.PointArray(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { points.appendPoint(null); }, EPA,
            ["jsval_to_ccpoint: " + EPA, "js_tessera_PointArray_appendPoint: " + EPA]],
        [function () { points.getPointAt(NaN); }, EPA,
            ["jsval_to_int32: " + EPA, "js_tessera_PointArray_getPointAt: " + EPA]],
        [function () { cc.PointArray.create(); }, "wrong number of arguments", []],
    ]);
});

test("initWithDuration takes a point array and nothing else", function () {
    var points = array([{x: 0, y: 0}, {x: 10, y: 0}, {x: 10, y: 10}]);
    var spline = new cc.CardinalSplineTo();
    assert.equal(spline.getPoints(), null);
    assert.equal(spline.initWithDuration(2, points, 0.3), true);
    assert.equal(spline.getPoints(), points);
    assert.equal(new cc.CatmullRomBy().initWithDuration(1, points), true);
    var node = new cc.Node();
    checkTable([
        [function () { spline.initWithDuration(1, node, 0.5); }, EPA, ["js_tessera_CardinalSplineTo_initWithDuration: " + EPA]],
        [function () { spline.initWithDuration(1, [{x: 0, y: 0}, {x: 1, y: 1}], 0.5); }, EPA,
            ["js_tessera_CardinalSplineTo_initWithDuration: " + EPA]],
        [function () { spline.initWithDuration(1, null, 0.5); }, EPA, ["js_tessera_CardinalSplineTo_initWithDuration: " + EPA]],
        [function () { new cc.CatmullRomTo().initWithDuration(1, spline); }, EPA,
            ["js_tessera_CatmullRomTo_initWithDuration: " + EPA]],
        [function () { spline.initWithDuration(1, points); }, "wrong number of arguments: 2, was expecting 3", []],
        [function () { new cc.CatmullRomTo().initWithDuration(1, points, 0.5); }, "wrong number of arguments: 3, was expecting 2", []],
    ]);
});

test("a spline made by a script runs to its last point; its reverse runs back", function () {
    var node = new cc.Node();
    var to = new cc.CatmullRomTo();
    to.initWithDuration(1, array([{x: 0, y: 0}, {x: 40, y: 0}, {x: 40, y: 30}]));
    to.startWithTarget(node);
    to.update(1);
    assert.deepEqual(node.getPosition(), {x: 40, y: 30});
    var back = to.reverse();
    assert(back instanceof cc.CatmullRomTo);
    assert.deepEqual(pointsOf(back.getPoints()), [{x: 40, y: 30}, {x: 40, y: 0}, {x: 0, y: 0}]);

    node.setPositionX(100);
    node.setPositionY(100);
    var by = new cc.CardinalSplineBy();
    by.initWithDuration(1, array([{x: 0, y: 0}, {x: 10, y: 0}, {x: 10, y: 10}]), 0);
    by.startWithTarget(node);
    by.update(1);
    assert.deepEqual(node.getPosition(), {x: 110, y: 110});
    var home = by.reverse();
    assert(home instanceof cc.CardinalSplineBy);
    assert.deepEqual(pointsOf(home.getPoints()), [{x: 0, y: 0}, {x: 0, y: -10}, {x: -10, y: -10}]);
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
        var spline = new cc.CardinalSplineTo();
        assert.equal(spline.initWithDuration(1, array(points), 0.5), true);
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
