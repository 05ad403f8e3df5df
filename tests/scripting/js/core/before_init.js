// Objects that scripts make with `new` (or a subclass's ctor) before any init: every method works
// on them or refuses them before the engine is reached, as `this` and as an argument. Then the
// hand-overs that could leave an object pointing at itself or at something gone: a transition
// shown inside itself, a sprite told of a batch node that does not hold it, the live director
// initialised again.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var fnt = __testHost.fixture("../labels/blocks.fnt");
var sheet = __testHost.fixture("../sprites/sheet0.png");
var ERR = "Error processing arguments", INVALID = "Invalid Native Object";
var director = cc.Director.getInstance();
var S = "js_tessera_SpriteBatchNode_", N = "js_tessera_Node_", L = "js_tessera_LabelBMFont_";

function made(klass) {
    function Sub() { this.ctor(); }
    Sub.prototype = Object.create(klass.prototype);
    return new Sub();
}

test("a batch node before its init refuses what needs its atlas, by new and by a subclass's ctor", function () {
    [new cc.SpriteBatchNode(), made(cc.SpriteBatchNode)].forEach(function (fresh) {
        var holder = new cc.Node();
        checkTable([
            [function () { fresh.addChild(new cc.Sprite()); }, ERR, [S + "addChild: " + ERR]],
            [function () { fresh.removeAllChildrenWithCleanup(true); }, ERR, [S + "removeAllChildrenWithCleanup: " + ERR]],
            [function () { cc.Node.prototype.removeAllChildren.call(fresh); }, ERR,
             [N + "removeAllChildrenWithCleanup: " + ERR]],
            [function () { fresh.visit(); }, ERR, [S + "visit: " + ERR]],
            [function () { fresh.setTexture(cc.SpriteBatchNode.create(sheet).getTexture()); }, ERR,
             [S + "setTexture: " + ERR]],
            // As an argument it has no usable native at all.
            [function () { holder.addChild(fresh); }, INVALID, [N + "addChild: " + INVALID]],
            [function () { cc.Sprite.create(sheet).setBatchNode(fresh); }, INVALID,
             ["js_tessera_Sprite_setBatchNode: " + INVALID]],
        ]);
        // What it has it answers; its init makes it a batch node like any other.
        assert.deepEqual(fresh.getDescendants(), []);
        assert.equal(fresh.getTexture(), null);
        assert.equal(fresh.init(), true);
        fresh.addChild(cc.Sprite.createWithTexture(fresh.getTexture(), {x: 0, y: 0, width: 1, height: 1}));
        holder.addChild(fresh);
        fresh.removeAllChildrenWithCleanup(true);
        assert.equal(fresh.getChildrenCount(), 0);
    });
    var layer = new cc.TMXLayer();
    assert.equal(layer.getTileSet(), null);
    checkTable([[function () { layer.addChild(new cc.Sprite()); }, ERR, ["js_tessera_TMXLayer_addChild: " + ERR]]]);
});

test("atlas nodes made by new refuse what needs their atlas, and work after their init", function () {
    var label = new cc.LabelAtlas(), atlas = new cc.AtlasNode(), tiles = new cc.TileMapAtlas();
    checkTable([
        [function () { label.setString("A"); }, ERR, ["js_tessera_LabelAtlas_setString: " + ERR]],
        [function () { label.updateAtlasValues(); }, ERR, ["js_tessera_LabelAtlas_updateAtlasValues: " + ERR]],
        [function () { atlas.setTexture(cc.SpriteBatchNode.create(sheet).getTexture()); }, ERR,
         ["js_tessera_AtlasNode_setTexture: " + ERR]],
        [function () { cc.AtlasNode.prototype.draw.call(tiles); }, ERR, ["js_tessera_AtlasNode_draw: " + ERR]],
        [function () { new cc.Node().addChild(label); }, INVALID, ["js_tessera_Node_addChild: " + INVALID]],
    ]);
    assert.equal(label.getTexture(), null);
    assert.equal(label.initWithString("12", sheet, 8, 8, 48), true);
    label.setString("21");
    assert.equal(label.getString(), "21");
});

test("a bitmap-font label made by new takes its font from setFntFile and then draws its text", function () {
    var label = new cc.LabelBMFont();
    checkTable([
        [function () { label.setString("A"); }, ERR, [L + "setString: " + ERR]],
        [function () { label.createFontChars(); }, ERR, [L + "createFontChars: " + ERR]],
        [function () { label.setColor({r: 1, g: 2, b: 3}); }, ERR, [L + "setColor: " + ERR]],
    ]);
    assert.equal(label.getString(), null);
    label.setFntFile(fnt);
    assert.equal(label.getFntFile(), fnt);
    label.setString("A");
    assert.equal(label.getString(), "A");
    assert.equal(label.getChildrenCount(), 1);

    var size = director.getWinSize();
    var scene = cc.Scene.create();
    scene.addChild(cc.LayerColor.create({r: 0, g: 0, b: 0, a: 255}), -1);
    label.setPosition({x: size.width / 2, y: size.height / 2});
    scene.addChild(label);
    director.runWithScene(scene);
    __testHost.drawFrame(0);
    var frame = __testHost.readFrame();
    var at = function (x, y) {
        var i = ((frame.height - 1 - y) * frame.width + x) * 4;
        return [frame.data[i], frame.data[i + 1], frame.data[i + 2]];
    };
    assert.deepEqual(at(frame.width / 2, frame.height / 2), [255, 255, 255], "the glyph's block");
    assert.deepEqual(at(5, 5), [0, 0, 0], "the layer around it");
});

test("a transition made by new refuses everything but its init, as this and as the next scene", function () {
    var T = "js_tessera_TransitionScene_";
    var fade = new cc.TransitionFade(), mine = made(cc.TransitionFade);
    checkTable([
        [function () { fade.hideOutShowIn(); }, INVALID, [T + "hideOutShowIn: " + INVALID]],
        [function () { mine.finish(); }, INVALID, [T + "finish: " + INVALID]],
        [function () { new cc.TransitionCrossFade().draw(); }, INVALID, ["js_tessera_TransitionCrossFade_draw: " + INVALID]],
        [function () { new cc.TransitionMoveInL().initScenes(); }, INVALID,
         ["js_tessera_TransitionMoveInL_initScenes: " + INVALID]],
        [function () { new cc.TransitionSlideInB().initScenes(); }, INVALID,
         ["js_tessera_TransitionSlideInB_initScenes: " + INVALID]],
        [function () { fade.setRunning(); }, INVALID + ".", []],
        [function () { director.replaceScene(new cc.TransitionFade()); }, INVALID,
         ["js_tessera_Director_replaceScene: " + INVALID]],
        [function () { director.pushScene(fade); }, INVALID, ["js_tessera_Director_pushScene: " + INVALID]],
    ]);
    fade.retain();  // the reference count needs no scenes
    fade.release();
    var next = cc.Scene.create();
    assert.equal(mine.initWithDuration(1, next), true);
    assert.equal(mine.hideOutShowIn(), undefined);
    assert.equal(next.isVisible(), true);
});

test("a transition is never its own scene, nor initialised again while it runs", function () {
    var next = cc.Scene.create();
    var a = cc.TransitionFade.create(1, next);
    var b = cc.TransitionFade.create(1, a);
    [
        ["itself", function () { return a.initWithDuration(1, a); }],
        ["itself by a colour", function () { return a.initWithDuration(1, a, {r: 0, g: 0, b: 0}); }],
        ["a transition that shows it", function () { return a.initWithDuration(1, b); }],
    ].forEach(function (c) { assert.equal(c[1](), false, c[0]); });
    // Refused, it keeps its scenes and draws as before.
    assert.equal(a.draw(), undefined);
    var running = cc.TransitionScene.create(1, next);
    running.retain();  // kept past its run
    director.replaceScene(running);
    __testHost.drawFrame(1 / 60);
    assert.equal(director.getRunningScene(), running);
    assert.equal(running.initWithDuration(1, cc.Scene.create()), false, "running");
    running.finish();
    [1, 2, 3].forEach(function () { __testHost.drawFrame(1 / 60); });
    assert.equal(director.getRunningScene(), next);
    assert.equal(running.initWithDuration(1, cc.Scene.create()), true, "ended: free again");
    running.release();
});

test("setBatchNode takes only the batch node that holds the sprite", function () {
    var b = cc.SpriteBatchNode.create(sheet), other = cc.SpriteBatchNode.create(sheet);
    var s = cc.Sprite.createWithTexture(b.getTexture(), {x: 0, y: 0, width: 8, height: 8});
    var loose = cc.Sprite.createWithTexture(b.getTexture(), {x: 0, y: 0, width: 8, height: 8});
    b.addChild(s);
    checkTable([
        [function () { s.setBatchNode(other); }, ERR, ["js_tessera_Sprite_setBatchNode: " + ERR]],
        [function () { loose.setBatchNode(b); }, ERR, ["js_tessera_Sprite_setBatchNode: " + ERR]],
        [function () { loose.setBatchNode(null); }, ERR, ["js_tessera_Sprite_setBatchNode: " + ERR]],
    ]);
    assert.equal(s.getBatchNode(), b);
    assert.equal(loose.getBatchNode(), null);
    s.setBatchNode(b);
    assert.equal(s.getBatchNode(), b);
    // The holder lets go of its sprites when it goes; a refused one never pointed at it.
    other = null;
    b.removeChild(s, true);
    __testHost.shrinkingGC();
    assert.equal(s.getBatchNode(), null);
    loose.setTextureRect({x: 0, y: 0, width: 4, height: 4});
});

test("the live director refuses init and keeps its scene, scheduler and dispatcher", function () {
    var scene = director.getRunningScene(), scheduler = director.getScheduler();
    assert.equal(director.init(), false);
    assert.equal(director.getRunningScene(), scene);
    assert.equal(director.getScheduler(), scheduler);
    __testHost.drawFrame(1 / 60);
    assert.equal(director.getRunningScene(), scene);
});
