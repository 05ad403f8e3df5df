// The transition classes' natives: the frame's messages and failure reports, overloads, the
// eased-transition interface, virtual engine operations, and what the methods give back.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view: the transitions measure the window");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
function counts(given, expected) { return "wrong number of arguments: " + given + ", was expecting " + expected; }
var scene = cc.Scene.create();
function move() { return cc.MoveBy.create(1, {x: 10, y: 0}); }

test("the base class: this, counts, conversions, results", function () {
    var t = cc.TransitionScene.create(1, scene);
    var F = "js_tessera_TransitionScene_";
    checkTable([
        // `this` without a native comes before the count check.
        [function () { cc.TransitionScene.prototype.finish.call({}); }, INVALID, [F + "finish: " + INVALID]],
        [function () { cc.TransitionScene.prototype.finish.call({}, 1, 2); }, INVALID, [F + "finish: " + INVALID]],
        [function () { cc.TransitionScene.prototype.finish.call(new cc.Node()); }, INVALID, [F + "finish: " + INVALID]],
        [function () { t.initWithDuration(1); }, counts(1, 2), []],
        [function () { t.initWithDuration(1, null); }, ERR, [F + "initWithDuration: " + ERR]],
        [function () { t.initWithDuration(1, 2); }, ERR, [F + "initWithDuration: " + ERR]],
        [function () { t.initWithDuration(1, {}); }, INVALID, [F + "initWithDuration: " + INVALID]],
        // A node that is no scene is refused like an object without a native.
        [function () { t.initWithDuration(1, new cc.Node()); }, INVALID, [F + "initWithDuration: " + INVALID]],
        [function () { cc.TransitionScene.create(1); }, MISS, []],
        [function () { cc.TransitionScene.create(1, scene, 3); }, MISS, []],
        [function () { cc.TransitionScene.create(1, {}); }, INVALID, [F + "create: " + INVALID]],
        [function () { cc.TransitionScene.create(1, null); }, ERR, [F + "create: " + ERR]],
        [function () { new cc.TransitionScene(1); }, counts(1, 0), []],
        [function () { t.draw(1); }, counts(1, 0), []],
    ]);
    // A string that is no number is NaN, not a failure.
    assert.equal(new cc.TransitionScene().initWithDuration("soon", scene), true);
    assert.equal(t.initWithDuration(2, scene), true);
    assert.equal(t.hideOutShowIn(), undefined);
    assert.equal(t.cleanup(), undefined);
});

test("a method defined on a prototype later replaces the bound one", function () {
    var t = cc.TransitionFade.create(1, scene);
    var bound = cc.TransitionScene.prototype.hideOutShowIn;
    cc.TransitionScene.prototype.hideOutShowIn = function () { return "mine"; };
    try {
        assert.equal(t.hideOutShowIn(), "mine");
    } finally {
        cc.TransitionScene.prototype.hideOutShowIn = bound;
    }
});

test("oriented and flip transitions: overloads and the orientation", function () {
    var F = "js_tessera_TransitionFlipX_create";
    checkTable([
        [function () { cc.TransitionFlipX.create(1, scene, "up"); }, MISS, ["jsval_to_int32: " + ERR]],
        [function () { cc.TransitionFlipX.create(1, {}); }, INVALID, [F + ": " + INVALID]],
        [function () { cc.TransitionFlipX.create(1, null); }, MISS, []],
        [function () { cc.TransitionFlipX.create(1); }, MISS, []],
        [function () { cc.TransitionFlipY.create(1, scene).initWithDuration(1, scene); }, counts(2, 3), []],
        [function () { cc.TransitionSceneOriented.create(1, scene); }, MISS, []],
    ]);
    var flip = cc.TransitionFlipX.create(1, scene, 0);
    assert(flip instanceof cc.TransitionFlipX);
    assert.equal(flip.initWithDuration(2, scene, 1), true);
    assert.equal(cc.TransitionSceneOriented.create(1, scene, 1) instanceof cc.TransitionSceneOriented, true);
});

test("ctor pairs a script subclass with the nearest class that has one", function () {
    // Subclasses without a ctor of their own get their script parent's engine class: a flip
    // subclass becomes an oriented transition, a move-in-from-the-right one keeps its class.
    function Flipper() { this.ctor(); }
    Flipper.prototype = Object.create(cc.TransitionFlipX.prototype);
    var f = new Flipper();
    assert.equal(f.initWithDuration(1, scene, 1), true);
    function Mover() { this.ctor(); }
    Mover.prototype = Object.create(cc.TransitionMoveInR.prototype);
    var m = new Mover();
    assert.equal(m.initWithDuration(1, scene), true);
    assert.equal(m.initScenes(), undefined);
    // The ctor a progress reveal finds is the base transition's.
    assert.equal(cc.TransitionProgressRadialCW.prototype.ctor, cc.TransitionScene.prototype.ctor);
    assert.equal(cc.TransitionFlipX.prototype.ctor, cc.TransitionSceneOriented.prototype.ctor);
    assert.equal(cc.TransitionRotoZoom.prototype.ctor, cc.TransitionScene.prototype.ctor);
});

test("move-in and slide-in: actions through the left class, eases through the interface", function () {
    var right = cc.TransitionMoveInR.create(1, scene);
    var a = right.action();
    assert(a instanceof cc.ActionInterval, "an interval action");
    assert.equal(a.getDuration(), 1);
    checkTable([
        [function () { cc.TransitionMoveInR.prototype.action.call({}); }, INVALID,
         ["js_tessera_TransitionMoveInL_action: " + INVALID]],
        [function () { right.easeActionWithAction(5); }, ERR, ["js_tessera_TransitionMoveInL_easeActionWithAction: " + ERR]],
        [function () { right.easeActionWithAction(); }, counts(0, 1), []],
        [function () { right.easeActionWithAction(cc.Place.create({x: 0, y: 0})); }, INVALID,
         ["js_tessera_TransitionMoveInL_easeActionWithAction: " + INVALID]],
        // The interface refuses a transition that does not implement it, and plain objects.
        [function () { cc.TransitionEaseScene.prototype.easeActionWithAction.call(cc.TransitionFade.create(1, scene), move()); },
         INVALID, ["js_tessera_TransitionEaseScene_easeActionWithAction: " + INVALID]],
        [function () { cc.TransitionEaseScene.prototype.easeActionWithAction.call({}, move()); },
         INVALID, ["js_tessera_TransitionEaseScene_easeActionWithAction: " + INVALID]],
    ]);
    [cc.TransitionMoveInL, cc.TransitionMoveInT, cc.TransitionSlideInL, cc.TransitionSlideInB,
     cc.TransitionShrinkGrow].forEach(function (klass) {
        var t = klass.create(2, scene), inner = move();
        var own = t.easeActionWithAction(inner);
        var through = cc.TransitionEaseScene.prototype.easeActionWithAction.call(t, inner);
        assert(own instanceof cc.ActionInterval && through instanceof cc.ActionInterval);
        // A new ease around the same action, of the same class and length, both times.
        assert.equal(Object.getPrototypeOf(own), Object.getPrototypeOf(through));
        assert(own !== inner && own.getDuration() === inner.getDuration());
        assert.equal(own.getInnerAction(), inner);
    });
    // Each slide-in side runs its own action.
    var ends = [cc.TransitionSlideInL, cc.TransitionSlideInR, cc.TransitionSlideInT, cc.TransitionSlideInB]
        .map(function (klass) {
            var node = new cc.Node(), act = klass.create(1, scene).action();
            act.startWithTarget(node);
            act.update(1);
            var p = node.getPosition();
            return Math.sign(p.x) + "," + Math.sign(p.y);
        });
    assert.deepEqual(ends, ["1,0", "-1,0", "0,-1", "0,1"]);
});

test("fade and cross-fade", function () {
    var F = "js_tessera_TransitionFade_", X = "js_tessera_TransitionCrossFade_";
    checkTable([
        [function () { cc.TransitionFade.create(1); }, MISS, []],
        [function () { cc.TransitionFade.create(1, scene, {r: 0, g: 0, b: 0}, 4); }, MISS, []],
        [function () { cc.TransitionFade.create(1, 5); }, MISS, []],
        [function () { cc.TransitionCrossFade.create(1, 5); }, ERR, [X + "create: " + ERR]],
        [function () { cc.TransitionFade.create(1, {}); }, INVALID, [F + "create: " + INVALID]],
        [function () { cc.TransitionCrossFade.create(1, {}); }, INVALID, [X + "create: " + INVALID]],
        [function () { cc.TransitionFade.create(1, scene, null); }, MISS, ["jsval_to_cccolor3b: " + ERR]],
        [function () { cc.TransitionCrossFade.create(1, scene).draw(1); }, counts(1, 0), []],
    ]);
    var black = cc.TransitionFade.create(1, scene), red = cc.TransitionFade.create(1, scene, {r: 255, g: 0, b: 0});
    assert(black instanceof cc.TransitionFade && red instanceof cc.TransitionFade);
    var fresh = new cc.TransitionFade();
    assert.equal(fresh.initWithDuration(1, scene, {r: 0, g: 255, b: 0}), true);
    assert.equal(fresh.initWithDuration(1, scene), true);
    assert.equal(cc.TransitionCrossFade.create(1, scene).draw(), undefined);
});

test("tile and split transitions: eases, actions and grid sizes", function () {
    var inner = move();
    // The tile and tiled-fade easings hand the very action back; the split one wraps it.
    assert.equal(cc.TransitionTurnOffTiles.create(1, scene).easeActionWithAction(inner), inner);
    assert.equal(cc.TransitionFadeUp.create(1, scene).easeActionWithAction(inner), inner);
    var split = cc.TransitionSplitRows.create(1, scene).easeActionWithAction(inner);
    assert(split !== inner && split instanceof cc.EaseInOut, "an in-out ease");
    assert.equal(split.getInnerAction(), inner);
    // The split action lasts half the transition (which kind it is, the native test checks).
    var viaCols = cc.TransitionSplitCols.prototype.action.call(cc.TransitionSplitRows.create(2, scene));
    assert(viaCols instanceof cc.ActionInterval);
    assert.equal(viaCols.getDuration(), 1);
    ["TransitionFadeTR", "TransitionFadeBL", "TransitionFadeUp", "TransitionFadeDown"].forEach(function (name) {
        var grid = cc[name].create(3, scene).actionWithSize({width: 16, height: 12});
        assert(grid instanceof cc.ActionInterval, name);
        assert.equal(grid.getDuration(), 3, name);
    });
    checkTable([
        [function () { cc.TransitionFadeBL.create(1, scene).actionWithSize(null); }, ERR,
         ["jsval_to_ccsize: " + ERR, "js_tessera_TransitionFadeBL_actionWithSize: " + ERR]],
        [function () { cc.TransitionSplitCols.create(1, scene).easeActionWithAction(); }, counts(0, 1), []],
        [function () { new cc.TransitionSplitCols(1); }, counts(1, 0), []],
    ]);
});

test("page turn: counts, scene and grid size", function () {
    var F = "js_tessera_TransitionPageTurn_";
    checkTable([
        [function () { cc.TransitionPageTurn.create(1, scene); }, MISS, []],
        [function () { cc.TransitionPageTurn.create(1, scene, true, 4); }, MISS, []],
        [function () { cc.TransitionPageTurn.create(1, {}, true); }, INVALID, [F + "create: " + INVALID]],
        [function () { cc.TransitionPageTurn.create(1, scene, true).initWithDuration(1, scene); }, counts(2, 3), []],
        [function () { cc.TransitionPageTurn.create(1, scene, true).actionWithSize(undefined); }, ERR,
         ["jsval_to_ccsize: " + ERR, F + "actionWithSize: " + ERR]],
    ]);
    // Which grid action comes back for each flag, the native test checks.
    assert(cc.TransitionPageTurn.create(1, scene, 0).actionWithSize({width: 16, height: 12}) instanceof
           cc.ActionInterval);
});

test("progress reveals construct from any arguments; the base does not", function () {
    assert(new cc.TransitionProgressRadialCW(1, 2, 3) instanceof cc.TransitionProgressRadialCW);
    assert.throws(function () { new cc.TransitionProgress(1); }, counts(1, 0));
    checkTable([
        [function () { cc.TransitionProgressOutIn.create(1); }, MISS, []],
        [function () { cc.TransitionProgressOutIn.create(1, {}); }, INVALID,
         ["js_tessera_TransitionProgressOutIn_create: " + INVALID]],
    ]);
    // Their ctor is the base transition's, which pairs the object with a plain transition.
    var reveal = new cc.TransitionProgressInOut();
    assert.equal(reveal.ctor, cc.TransitionScene.prototype.ctor);
});
