// The tiled-grid effects from scripts: create forms and their messages, the amplitude accessors,
// dispatch of the tile functions, shuffles bounded by the tile count, the tile record no script
// value stands for, and tile calls before the start or outside the grid.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var size = {width: 4, height: 3};
var EPA = "Error processing arguments", INO = "Invalid Native Object";

test("create forms and their messages", function () {
    assert(cc.TurnOffTiles.create(1, size) instanceof cc.TurnOffTiles);
    assert(cc.TurnOffTiles.create(1, size, 7) instanceof cc.TurnOffTiles);
    assert(cc.SplitRows.create(1, 3.7) instanceof cc.SplitRows);
    checkTable([
        [function () { cc.TurnOffTiles.create(1); }, "wrong number of arguments", []],
        [function () { cc.TurnOffTiles.create(1, size, 7, 8); }, "wrong number of arguments", []],
        // The overloads give a form up at its first failed conversion.
        [function () { cc.TurnOffTiles.create(1, size, NaN); }, "wrong number of arguments", ["jsval_to_uint32: " + EPA]],
        [function () { cc.TurnOffTiles.create(1, {width: 2.5, height: 2}); }, "wrong number of arguments", []],
        [function () { cc.ShakyTiles3D.create(1, size, NaN, true); }, EPA,
            ["jsval_to_int32: " + EPA, "js_tessera_ShakyTiles3D_create: " + EPA]],
        [function () { cc.ShatteredTiles3D.create(1, size, 2); }, "wrong number of arguments", []],
        [function () { new cc.ShakyTiles3D().initWithDuration(1, size); }, "wrong number of arguments: 2, was expecting 4", []],
        [function () { cc.ShuffleTiles.create(1, null, 3); }, EPA,
            ["jsval_to_ccsize: " + EPA, "js_tessera_ShuffleTiles_create: " + EPA]],
        // A split's count makes its grid: one strip at least, and a mesh the grid's indices reach.
        [function () { cc.SplitRows.create(1, 0); }, EPA, ["js_tessera_SplitRows_create: " + EPA]],
        [function () { new cc.SplitCols().initWithDuration(1, 16385); }, EPA, ["js_tessera_SplitCols_initWithDuration: " + EPA]],
    ]);
});

test("objects made with new: initialised by their own or GridAction's initWithDuration", function () {
    var cols = new cc.SplitCols();
    assert.equal(cols.initWithDuration(1, 4), true);
    var up = new cc.FadeOutUpTiles();
    assert.equal(up.initWithDuration(2, size), true);
    assert.equal(up.getDuration(), 2);
    var jumps = new cc.JumpTiles3D();
    assert.equal(jumps.getAmplitudeRate(), 0);
    assert.equal(jumps.initWithDuration(1, size, 2, 10), true);
    assert.equal(jumps.getAmplitudeRate(), 1);
    var waves = cc.WavesTiles3D.create(1, size, 3, 40);
    assert.equal(waves.getAmplitude(), 40);
    assert.equal(waves.getAmplitudeRate(), 1);
    waves.setAmplitude(0.1);
    assert.equal(waves.getAmplitude(), 0.10000000149011612);
});

test("testFunc and transformTile act through the object's own class", function () {
    var bl = cc.FadeOutBLTiles.create(1, size);
    var at = {width: 1, height: 2};
    var own = bl.testFunc(at, 0.5);
    assert.equal(cc.FadeOutTRTiles.prototype.testFunc.call(bl, at, 0.5), own);
    assert.notEqual(cc.FadeOutTRTiles.create(1, size).testFunc(at, 0.5), own);
    assert.throws(function () { cc.FadeOutUpTiles.prototype.testFunc.call(bl, at, 0.5); }, INO);
});

test("shuffle: the count within the tile count, the array not converted", function () {
    var shuffle = cc.ShuffleTiles.create(1, size, 3);  // 12 tiles
    assert.equal(shuffle.shuffle([], 12), undefined);
    assert.equal(shuffle.shuffle("anything", 0), undefined);
    assert.equal(cc.TurnOffTiles.create(1, size).shuffle(null, 5), undefined);
    checkTable([
        [function () { shuffle.shuffle([], 13); }, EPA, ["js_tessera_ShuffleTiles_shuffle: " + EPA]],
        [function () { shuffle.shuffle([], 4294967295); }, EPA, ["js_tessera_ShuffleTiles_shuffle: " + EPA]],
        [function () { new cc.TurnOffTiles().shuffle([], 1); }, EPA, ["js_tessera_TurnOffTiles_shuffle: " + EPA]],
        [function () { shuffle.shuffle([], NaN); }, EPA,
            ["jsval_to_uint32: " + EPA, "js_tessera_ShuffleTiles_shuffle: " + EPA]],
        [function () { shuffle.shuffle(4); }, "wrong number of arguments: 1, was expecting 2", []],
        // No script value is a tile record.
        [function () { shuffle.placeTile({x: 0, y: 0}, {position: {x: 0, y: 0}}); }, INO,
            ["js_tessera_ShuffleTiles_placeTile: " + INO]],
        [function () { shuffle.placeTile({x: 0, y: 0}, shuffle); }, INO, ["js_tessera_ShuffleTiles_placeTile: " + INO]],
        [function () { shuffle.placeTile({x: 0, y: 0}, 3); }, EPA, ["js_tessera_ShuffleTiles_placeTile: " + EPA]],
    ]);
});

test("tile calls before the start or outside the grid do nothing", function () {
    var node = new cc.Node();
    var shuffle = cc.ShuffleTiles.create(1, size, 3);
    var fade = cc.FadeOutTRTiles.create(1, size);
    var off = cc.TurnOffTiles.create(1, size, 7);
    var outside = [{x: 0, y: 0}, {x: -1, y: 0}, {x: 4, y: 2}, {x: 0, y: 3}, {x: 1e10, y: -1e10}, {x: NaN, y: 1}];
    [false, true].forEach(function (started) {
        if (started) {
            [shuffle, fade, off].forEach(function (effect) { effect.startWithTarget(node); });
        }
        outside.forEach(function (p) {
            fade.turnOnTile(p);
            fade.turnOffTile(p);
            fade.transformTile(p, 0.5);
            off.turnOnTile(p);
            off.turnOffTile(p);
            var delta = shuffle.getDelta({width: p.x, height: p.y});
            if (!started || p.x !== 0) {
                assert.deepEqual(delta, {width: 0, height: 0}, JSON.stringify(p) + (started ? " started" : ""));
            }
        });
        [shuffle, fade, off, new cc.ShakyTiles3D(), new cc.ShatteredTiles3D(), new cc.WavesTiles3D(),
         new cc.JumpTiles3D(), new cc.SplitRows(), new cc.SplitCols(), new cc.FadeOutDownTiles()].forEach(function (e) {
            e.update(0.5);
        });
    });
    // getDelta gives a new object each time; changing it changes nothing.
    var d = shuffle.getDelta({width: 1, height: 1});
    d.width = 50;
    assert.notEqual(shuffle.getDelta({width: 1, height: 1}).width, 50);
});
