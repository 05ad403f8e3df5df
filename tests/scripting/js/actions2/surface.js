// The grid, tiled-grid, progress, tween, spline, camera and frame animation classes as
// scripts see them, in the order in which cc receives them.
require("class_surface.js");

var WAVE = "setAmplitudeRate/1 initWithDuration/4 clone/0 update/1 getAmplitudeRate/0 setAmplitude/1 " +
    "getAmplitude/0 ctor/0";
var AROUND = " clone/0 update/1 getAmplitudeRate/0 setAmplitude/1 getAmplitude/0 setPosition/1 getPosition/0 ctor/0";
var SPLIT = "startWithTarget/1 clone/0 update/1 initWithDuration/2 ctor/0";
var SHAKE = "clone/0 update/1 initWithDuration/4 ctor/0";
var CATMULL = "clone/0 reverse/0 initWithDuration/2 ctor/0";
var classes = [
    ["ActionCamera", "ActionInterval", S, "startWithTarget/1 clone/0 reverse/0 ctor/0", ""],
    ["ProgressFromTo", "ActionInterval", P, "startWithTarget/1 clone/0 reverse/0 initWithDuration/3 update/1 ctor/0",
        "create/3"],
    ["GridAction", "ActionInterval", R, "startWithTarget/1 clone/0 getGrid/0 reverse/0 initWithDuration/2", ""],
    ["Grid3DAction", "GridAction", R, "clone/0 getGrid/0", ""],
    ["FlipX3D", "Grid3DAction", P, "initWithSize/2 clone/0 update/1 initWithDuration/1 ctor/0", "create/1"],
    ["FlipY3D", "FlipX3D", P, "clone/0 update/1 ctor/0", "create/1"],
    ["Waves3D", "Grid3DAction", P, WAVE, "create/4"],
    ["TiledGrid3DAction", "GridAction", R, "clone/0 getGrid/0", ""],
    ["FadeOutTRTiles", "TiledGrid3DAction", P, "turnOnTile/1 turnOffTile/1 transformTile/2 clone/0 update/1 " +
        "testFunc/2 ctor/0", "create/2"],
    ["FadeOutUpTiles", "FadeOutTRTiles", P, "clone/0 transformTile/2 testFunc/2 ctor/0", "create/2"],
    ["FadeOutDownTiles", "FadeOutUpTiles", P, "clone/0 testFunc/2 ctor/0", "create/2"],
    ["ActionTween", "ActionInterval", P, "startWithTarget/1 clone/0 update/1 initWithDuration/4 reverse/0 ctor/0",
        "create/4"],
    ["Twirl", "Grid3DAction", P, "setAmplitudeRate/1 initWithDuration/5" + AROUND, "create/5"],
    ["FadeOutBLTiles", "FadeOutTRTiles", P, "clone/0 testFunc/2 ctor/0", "create/2"],
    ["CardinalSplineTo", "ActionInterval", S, "startWithTarget/1 reverse/0 initWithDuration/3 getPoints/0 " +
        "updatePosition/1 clone/0 update/1 ctor/0", ""],
    ["CardinalSplineBy", "CardinalSplineTo", S, "startWithTarget/1 clone/0 updatePosition/1 reverse/0 ctor/0", ""],
    ["TurnOffTiles", "TiledGrid3DAction", P, "turnOnTile/1 startWithTarget/1 turnOffTile/1 shuffle/2 " +
        "initWithDuration/3 clone/0 update/1 ctor/0", "create/2"],
    ["CatmullRomTo", "CardinalSplineTo", P, CATMULL, ""],
    ["Ripple3D", "Grid3DAction", P, "setAmplitudeRate/1 initWithDuration/6" + AROUND, "create/6"],
    ["StopGrid", "ActionInstant", P, "startWithTarget/1 clone/0 reverse/0 ctor/0", "create/0"],
    ["ShakyTiles3D", "TiledGrid3DAction", P, SHAKE, "create/4"],
    ["PageTurn3D", "Grid3DAction", P, "clone/0 update/1 ctor/0", "create/2"],
    ["SplitRows", "TiledGrid3DAction", P, SPLIT, "create/2"],
    ["Animate", "ActionInterval", S, "startWithTarget/1 getAnimation/0 reverse/0 clone/0 stop/0 update/1 " +
        "initWithAnimation/1 setAnimation/1 ctor/0", "create/1"],
    ["ShuffleTiles", "TiledGrid3DAction", P, "startWithTarget/1 placeTile/2 initWithDuration/3 getDelta/1 clone/0 " +
        "update/1 shuffle/2 ctor/0", "create/3"],
    ["Lens3D", "Grid3DAction", P, "setConcave/1 initWithDuration/4 setLensEffect/1 update/1 getLensEffect/0 " +
        "setPosition/1 clone/0 getPosition/0 ctor/0", "create/4"],
    ["ReuseGrid", "ActionInstant", P, "startWithTarget/1 initWithTimes/1 clone/0 reverse/0 ctor/0", "create/1"],
    ["Liquid", "Grid3DAction", P, WAVE, "create/4"],
    ["OrbitCamera", "ActionCamera", S, "startWithTarget/1 initWithDuration/7 clone/0 sphericalRadius/3 update/1 " +
        "ctor/0", "create/7"],
    ["Waves", "Grid3DAction", P, "setAmplitudeRate/1 initWithDuration/6 clone/0 update/1 getAmplitudeRate/0 " +
        "setAmplitude/1 getAmplitude/0 ctor/0", "create/6"],
    ["JumpTiles3D", "TiledGrid3DAction", P, WAVE, "create/4"],
    ["SplitCols", "TiledGrid3DAction", P, SPLIT, "create/2"],
    ["CatmullRomBy", "CardinalSplineBy", P, CATMULL, ""],
    ["Shaky3D", "Grid3DAction", P, SHAKE, "create/4"],
    ["WavesTiles3D", "TiledGrid3DAction", P, WAVE, "create/4"],
    ["ShatteredTiles3D", "TiledGrid3DAction", P, SHAKE, "create/4"],
];

test("each class: parent, methods in order with their lengths, static functions", function () {
    checkSurface(classes);
});

test("the three constructor kinds", function () {
    checkConstructors(classes);
});

test("cc receives the classes in the core list's order", function () {
    checkOrder(classes);
});

test("a script subclass of an effect gets its own native through ctor", function () {
    class Swell extends cc.Waves3D {}
    var swell = new Swell();
    assert(swell instanceof Swell);
    assert.equal(swell.initWithDuration(2, {width: 3, height: 3}, 1, 5), true);
    assert.equal(swell.getDuration(), 2);
    assert.equal(swell.getAmplitude(), 5);
});
