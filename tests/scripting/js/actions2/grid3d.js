// The vertex-grid effects, StopGrid and ReuseGrid from scripts: defaults of objects made with new,
// accessors in 32-bit floats, grid sizes a grid can take, the count messages, the reverse that
// has no class of its own, and calls on effects that never started.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var size = {width: 15, height: 10};
var EPA = "Error processing arguments", INO = "Invalid Native Object";

test("Waves3D: create, the amplitude and its rate as 32-bit floats, counts", function () {
    var waves = cc.Waves3D.create(3, size, 5, 40);
    assert(waves instanceof cc.Waves3D);
    assert.equal(waves.getDuration(), 3);
    assert.equal(waves.getAmplitude(), 40);
    assert.equal(waves.getAmplitudeRate(), 1);
    waves.setAmplitude(0.1);
    assert.equal(waves.getAmplitude(), 0.10000000149011612);
    waves.setAmplitudeRate(0.3);
    assert.equal(waves.getAmplitudeRate(), 0.30000001192092896);
    checkTable([
        [function () { cc.Waves3D.create(3, size, 5); }, "wrong number of arguments", []],
        // The class's own four-argument method is found first; GridAction's is never tried.
        [function () { waves.initWithDuration(2, size); }, "wrong number of arguments: 2, was expecting 4", []],
        [function () { cc.Waves3D.create(3, size, NaN, 40); }, EPA,
            ["jsval_to_uint32: " + EPA, "js_tessera_Waves3D_create: " + EPA]],
        [function () { cc.Ripple3D.create(1, size, {x: 0, y: 0}, 10, 2); }, "wrong number of arguments", []],
        [function () { new cc.Shaky3D().initWithDuration(1, size, NaN, true); }, EPA,
            ["jsval_to_int32: " + EPA, "js_tessera_Shaky3D_initWithDuration: " + EPA]],
        [function () { cc.StopGrid.create(1); }, "wrong number of arguments", []],
        [function () { cc.ReuseGrid.create(); }, "wrong number of arguments", []],
    ]);
});

test("objects made with new keep the default fields until initialised", function () {
    var waves = new cc.Waves3D();
    assert.equal(waves.getAmplitudeRate(), 0);
    assert.equal(waves.getAmplitude(), 0);
    assert.equal(waves.initWithDuration(1, {width: 2, height: 2}, 1, 7), true);
    assert.equal(waves.getAmplitudeRate(), 1);
    var lens = new cc.Lens3D();
    assert.equal(lens.getLensEffect(), 0);
    assert.deepEqual(lens.getPosition(), {x: 0, y: 0});
    assert.equal(lens.initWithDuration(1, {width: 2, height: 2}, {x: 5, y: 6}, 20), true);
    assert.equal(lens.getLensEffect(), 0.699999988079071);
    // The page turn has no initialiser of its own: GridAction's takes a duration and a grid size.
    assert.equal(new cc.PageTurn3D().initWithDuration(1, {width: 2, height: 2}), true);
    var flip = new cc.FlipY3D();
    assert.equal(flip.initWithSize({width: 1, height: 1}, 2), true);
    assert.equal(flip.getDuration(), 2);
    assert.equal(flip.initWithSize({width: 2, height: 2}, 2), false);
    assert.equal(flip.initWithDuration(3), true);
    assert.equal(new cc.ReuseGrid().initWithTimes(2.5), true);
});

test("a grid size must be whole, at least 1 and fit the grid's indices", function () {
    // [size, accepted by a vertex grid (Waves3D), accepted by a tiled grid (TurnOffTiles)]
    [[{width: 10, height: 8}, true, true],
     [{width: 10.5, height: 8}, false, false],
     [{width: 4, height: 0}, false, false],
     [{width: -1, height: 2}, false, false],
     [{width: NaN, height: 2}, false, false],
     [{width: 3}, false, false],                  // no height: NaN
     [{width: 255, height: 255}, true, false],    // 65,536 vertices; 260,100 tile corners
     [{width: 256, height: 255}, false, false],
     [{width: 128, height: 128}, true, true],     // 16,641 vertices; 65,536 tile corners
     [{width: 129, height: 128}, true, false],
     [{width: 65537, height: 1}, false, false]].forEach(function (c) {
        var what = JSON.stringify(c[0]);
        var vertex = outcome(function () { cc.Waves3D.create(1, c[0], 1, 1); });
        assert.deepEqual(vertex, c[1] ? {message: "", reports: []} :
            {message: EPA, reports: ["js_tessera_Waves3D_create: " + EPA]}, "vertices " + what);
        var tiled = outcome(function () { new cc.FadeOutTRTiles().initWithDuration(1, c[0]); });
        assert.deepEqual(tiled, c[2] ? {message: "", reports: []} :
            {message: EPA, reports: ["js_tessera_GridAction_initWithDuration: " + EPA]}, "tiles " + what);
    });
    checkTable([
        [function () { cc.Lens3D.create(1, null, {x: 0, y: 0}, 3); }, EPA,
            ["jsval_to_ccsize: " + EPA, "js_tessera_Lens3D_create: " + EPA]],
        [function () { new cc.FlipX3D().initWithSize({width: 0.5, height: 1}, 1); }, EPA,
            ["js_tessera_FlipX3D_initWithSize: " + EPA]],
        [function () { cc.Twirl.create(1, size, undefined, 2, 3); }, EPA,
            ["jsval_to_ccpoint: " + EPA, "js_tessera_Twirl_create: " + EPA]],
    ]);
});

test("a reversed effect is a GridAction whose grid-only methods refuse it", function () {
    var ripple = cc.Ripple3D.create(2, {width: 4, height: 4}, {x: 10, y: 10}, 50, 2, 30);
    var back = ripple.reverse();
    assert.equal(Object.getPrototypeOf(back), cc.GridAction.prototype);
    assert.equal(back.getDuration(), 2);
    assert.equal(Object.getPrototypeOf(back.clone()), cc.GridAction.prototype);
    var forward = back.reverse();
    assert(forward instanceof cc.Ripple3D);
    assert.equal(forward.getAmplitude(), 30);
    checkTable([
        [function () { back.getGrid(); }, INO, ["js_tessera_GridAction_getGrid: " + INO]],
        [function () { back.initWithDuration(1, {width: 1, height: 1}); }, INO,
            ["js_tessera_GridAction_initWithDuration: " + INO]],
        [function () { cc.Waves3D.prototype.getAmplitude.call(back); }, INO, ["js_tessera_Waves3D_getAmplitude: " + INO]],
        // The accessors of one engine base still belong to the class whose table lists them.
        [function () { cc.Waves3D.prototype.getAmplitude.call(cc.Liquid.create(1, size, 1, 1)); }, INO,
            ["js_tessera_Waves3D_getAmplitude: " + INO]],
        [function () { ripple.startWithTarget(cc.MoveBy.create(1, {x: 0, y: 0})); }, INO,
            ["js_tessera_GridAction_startWithTarget: " + INO]],
    ]);
    // It runs on a node as the reversed ripple, to its end.
    var node = new cc.Node();
    back.startWithTarget(node);
    back.step(0);
    back.step(2);
    assert.equal(back.isDone(), true);
    var reuse = cc.ReuseGrid.create(2);
    assert(reuse.reverse() instanceof cc.ReuseGrid);
    assert(reuse.clone() instanceof cc.ReuseGrid);
    assert(cc.StopGrid.create().reverse() instanceof cc.StopGrid);
});

test("getGrid makes a new grid of the effect's kind on every call", function () {
    var waves = cc.Waves3D.create(1, {width: 4, height: 4}, 1, 1);
    var a = waves.getGrid(), b = waves.getGrid();
    if (cc.Grid3D) {
        assert(a instanceof cc.Grid3D && b instanceof cc.Grid3D);
        assert.notEqual(a, b);
        assert(cc.TurnOffTiles.create(1, {width: 2, height: 2}).getGrid() instanceof cc.TiledGrid3D);
    } else {  // no script class for grids yet: the result has none either
        assert.equal(a, null);
    }
});

test("positions are new point objects with missing fields as NaN; lens settings are stored as given", function () {
    var twirl = cc.Twirl.create(1, size, {x: 3, y: 4}, 2, 5);
    var p = twirl.getPosition();
    assert.deepEqual(p, {x: 3, y: 4});
    p.x = 99;
    assert.notEqual(twirl.getPosition(), p);
    assert.equal(twirl.getPosition().x, 3);
    twirl.setPosition({x: 7});
    assert.equal(twirl.getPosition().x, 7);
    assert(isNaN(twirl.getPosition().y));
    var lens = cc.Lens3D.create(1, size, {x: 0, y: 0}, 10);
    lens.setLensEffect(0.25);
    lens.setConcave("false");  // any non-empty string is true
    assert.equal(lens.getLensEffect(), 0.25);
    // Lens3D has no amplitude: the rate accessors are ActionInterval's, which keep nothing.
    lens.setAmplitudeRate(5);
    assert.equal(lens.getAmplitudeRate(), 0);
});

test("effects that never started, or whose target has no grid, change nothing", function () {
    var node = new cc.Node();
    [new cc.Waves3D(), new cc.FlipX3D(), new cc.FlipY3D(), new cc.Lens3D(), new cc.Ripple3D(), new cc.Shaky3D(),
     new cc.Liquid(), new cc.Waves(), new cc.Twirl(), new cc.PageTurn3D(),
     cc.Waves3D.create(1, {width: 3, height: 3}, 2, 9)].forEach(function (effect) {
        assert.equal(effect.update(0.5), undefined);
        effect.startWithTarget(node);  // a 0 by 0 grid makes none; the created one makes its own
        effect.update(0.5);
        effect.update(1);
    });
    new cc.StopGrid().startWithTarget(node);
    new cc.ReuseGrid().startWithTarget(node);
});
