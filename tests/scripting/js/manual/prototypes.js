// The hand-written methods on engine prototypes: reference counting, positions, tile flags and
// tile arrays, texture parameters, polygons and blend functions read back from the frame, clones,
// camera vectors and shader programs.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director.getInstance();
var win = director.getWinSize();
var MAP = __testHost.fixture("../tilemap/ortho_plain.tmx");
var processing = function (name) { return [name + ": Error processing arguments"]; };

function pixel(frame, x, y) {  // x, y in points, origin bottom-left
    var px = Math.floor(x * frame.width / win.width), py = frame.height - 1 - Math.floor(y * frame.height / win.height);
    var i = (py * frame.width + px) * 4;
    return [frame.data[i], frame.data[i + 1], frame.data[i + 2]];
}

test("retain keeps a native past the frame's pool, release lets it go", function () {
    var node = new cc.Node(), action = cc.MoveBy.create(1, {x: 1, y: 1}), frame = cc.SpriteFrame.create(
        __testHost.fixture("../sprites/sheet0.png"), {x: 0, y: 0, width: 8, height: 8});
    [node, action, frame].forEach(function (o) { o.retain(); });
    __testHost.frames(1);
    assert.equal(node.getTag(), -1);
    assert.equal(action.getDuration(), 1);
    [node, action, frame].forEach(function (o) { o.release(); });
    assert.throws(function () { node.getTag(); }, "Invalid Native Object");
    checkTable([
        [function () { node.release(); }, "Invalid Native Object.", []],
        [function () { cc.Action.prototype.retain.call({}); }, "Invalid Native Object.", []],
    ]);
});

test("release gives back only what the script retained: the engine's own references stay", function () {
    var parent = new cc.Node(), node = new cc.Node(), action = cc.MoveBy.create(1, {x: 10, y: 0});
    parent.retain();
    parent.addChild(node);
    node.runAction(action);
    __testHost.frames(1);
    var NOT_RETAINED = "release without a retain of the script's own";
    // The parent holds the node and the action manager its action; neither is the script's.
    [node, action].forEach(function (o) { assert.throws(function () { o.release(); }, NOT_RETAINED); });
    node.retain();
    node.retain();
    node.release();
    node.release();
    assert.throws(function () { node.release(); }, NOT_RETAINED, "two retains, two releases");
    action.step(0.5);
    assert.equal(node.getParent(), parent, "the node is still its parent's");
    assert.equal(action.getTarget(), node);
    parent.removeAllChildren();
    parent.release();
});

test("setPosition takes a point or two numbers, on nodes and sprites", function () {
    var node = new cc.Node(), sprite = cc.Sprite.create(__testHost.fixture("../sprites/sheet0.png"));
    [node, sprite].forEach(function (n) {
        n.setPosition(3.5, -2);
        assert.deepEqual(n.getPosition(), {x: 3.5, y: -2});
        n.setPosition({x: 7, y: 9});
        assert.deepEqual(n.getPosition(), {x: 7, y: 9});
        // Integers and other values convert as numbers do, rounded once to float.
        n.setPosition(16777217, -0.1);
        assert.deepEqual(n.getPosition(), {x: 16777216, y: Math.fround(-0.1)});
        n.setPosition("4.5", true);
        assert.deepEqual(n.getPosition(), {x: 4.5, y: 1});
    });
    // A child of a batch node: the sprite's own setPosition marks its quad for the batch.
    checkTable([
        [function () { node.setPosition(1, 2, 3); }, "wrong number of arguments: 3, was expecting 1", []],
        [function () { node.setPosition(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { node.setPosition(null); }, "Error processing arguments",
         ["jsval_to_ccpoint: Error processing arguments", "js_tessera_CCNode_setPosition: Error processing arguments"]],
        [function () { sprite.setPosition(1, {valueOf: function () { throw new Error("y"); }}); }, "y",
         processing("js_tessera_CCSprite_setPosition")],
        [function () { cc.Sprite.prototype.setPosition.call(node, 1, 2); }, "Invalid Native Object", []],
    ]);
});

test("tile flags and the tile array of a layer; nothing after releaseMap", function () {
    var layer = cc.TMXTiledMap.create(MAP).getLayer("ground");
    assert.deepEqual(layer.getLayerSize(), {width: 4, height: 3});
    var tiles = layer.getTiles();
    assert(tiles instanceof Uint32Array);
    assert.deepEqual(Array.from(tiles), [1, 2, 3, 4, 5, 0, 7, 0x80000002, 0xa0000002, 0x20000002, 11, 12]);
    [[{x: 3, y: 1}, 2147483648], [{x: 0, y: 2}, 0xa0000000], [{x: 2, y: 1}, 0], [{x: 9, y: 9}, 0],
     [{x: -1, y: 0}, 0]].forEach(function (c) {
        assert.equal(layer.getTileFlagsAt(c[0]), c[1], JSON.stringify(c[0]));
    });
    checkTable([
        [function () { layer.getTiles(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { layer.getTileFlagsAt(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { layer.getTileFlagsAt(null); }, "Error processing arguments",
         ["jsval_to_ccpoint: Error processing arguments", "js_tessera_CCTMXLayer_getTileFlagsAt: Error processing arguments"]],
        [function () { cc.TMXLayer.prototype.getTiles.call({}); }, "Invalid Native Object",
         ["js_tessera_CCTMXLayer_getTiles: Invalid Native Object"]],
    ]);
    layer.releaseMap();
    assert.equal(layer.getTiles().length, 0);
    assert.equal(layer.getTileFlagsAt({x: 3, y: 1}), 0);
});

test("a polygon drawn from a point array shows; a blend function that adds nothing hides it", function () {
    var scene = cc.Scene.create();
    scene.addChild(cc.LayerColor.create({r: 0, g: 0, b: 90, a: 255}), -1);
    var draw = cc.DrawNode.create();
    draw.drawPoly([{x: 100, y: 100}, {x: 200, y: 100}, {x: 200, y: 200}, {x: 100, y: 200}],
                  {r: 0, g: 1, b: 0, a: 1}, 2, {r: 1, g: 0, b: 0, a: 1});
    draw.drawPoly([{x: 5, y: 5}], {r: 1, g: 1, b: 1, a: 1}, 1, {r: 1, g: 1, b: 1, a: 1});  // draws nothing
    scene.addChild(draw);
    director.runWithScene(scene);
    __testHost.drawFrame(0);
    var frame = __testHost.readFrame();
    assert.deepEqual(pixel(frame, 150, 150), [0, 255, 0], "the fill");
    assert.deepEqual(pixel(frame, 300, 300), [0, 0, 90], "outside");
    assert.deepEqual(pixel(frame, 5, 5), [0, 0, 90], "a single point draws nothing");
    draw.setBlendFunc(0, 1);  // GL_ZERO, GL_ONE: the frame keeps what is under the polygon
    __testHost.drawFrame(0);
    assert.deepEqual(pixel(__testHost.readFrame(), 150, 150), [0, 0, 90]);
    director.popScene();
    var huge = [{x: 1, y: 1}, {x: 2, y: 2}];
    huge.length = 4294967295;
    checkTable([
        [function () { draw.drawPoly([], {r: 0, g: 0, b: 0, a: 1}, 1); },
         "wrong number of arguments: 3, was expecting 4", []],
        [function () { draw.drawPoly({}, {r: 0, g: 0, b: 0, a: 1}, 1, {r: 0, g: 0, b: 0, a: 1}); },
         "Vertex should be anArray object", ["js_tessera_CCDrawNode_drawPolygon: Vertex should be anArray object"]],
        [function () { draw.drawPoly([], null, 1, {r: 0, g: 0, b: 0, a: 1}); }, "Error processing arguments",
         ["jsval_to_cccolor4f: Error processing arguments", "js_tessera_CCDrawNode_drawPolygon: Error parsing arguments"]],
        [function () { draw.drawPoly([{x: 1, y: 1}, null], {r: 0, g: 0, b: 0, a: 1}, 1, {r: 0, g: 0, b: 0, a: 1}); },
         "Error processing arguments",
         ["jsval_to_ccpoint: Error processing arguments", "js_tessera_CCDrawNode_drawPolygon: Error processing arguments"]],
        // A length the array does not hold is refused at its first hole, before anything is made for it.
        [function () { draw.drawPoly(huge, {r: 0, g: 0, b: 0, a: 1}, 1, {r: 0, g: 0, b: 0, a: 1}); },
         "Error processing arguments", ["js_tessera_CCDrawNode_drawPolygon: Error processing arguments"]],
        [function () { draw.drawPoly(new Array(4294967295), {r: 0, g: 0, b: 0, a: 1}, 1, {r: 0, g: 0, b: 0, a: 1}); },
         "Error processing arguments", ["js_tessera_CCDrawNode_drawPolygon: Error processing arguments"]],
        [function () { draw.setBlendFunc(1); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { draw.setBlendFunc(1, NaN); }, "Error processing arguments",
         ["jsval_to_int32: Error processing arguments"]],
        [function () { cc.LayerColor.prototype.setBlendFunc.call(draw, 1, 1); }, "Invalid Native Object", []],
    ]);
    [cc.Sprite.create(__testHost.fixture("../sprites/sheet0.png")), cc.SpriteBatchNode.create(
        __testHost.fixture("../sprites/sheet0.png")), cc.LayerGradient.create(), cc.ParticleSystem.create(),
     cc.ParticleBatchNode.create(__testHost.fixture("../sprites/sheet0.png"))].forEach(function (n) {
        assert.equal(n.setBlendFunc(1, 0x303), undefined);
    });
});

test("texture parameters, clones and camera vectors", function () {
    var texture = cc.Sprite.create(__testHost.fixture("../sprites/sheet0.png")).getTexture();
    assert.equal(texture.setTexParameters(0x2601, 0x2601, 0x812F, 0x812F), undefined);
    var move = cc.MoveBy.create(2, {x: 1, y: 0});
    var copy = cc.Action.prototype.clone.call(move);
    assert(copy instanceof cc.MoveBy && copy !== move, "the clone's own class");
    assert.equal(copy.getDuration(), 2);
    var camera = new cc.Camera();
    camera.init();
    camera.setEye(1, 2, 3);
    assert.deepEqual(camera.getEye(), {x: 1, y: 2, z: 3});
    assert.deepEqual(Object.keys(camera.getCenter()), ["x", "y", "z"]);
    assert.deepEqual(camera.getUp(), {x: 0, y: 1, z: 0});
    checkTable([
        [function () { texture.setTexParameters(1, 2, 3); }, "wrong number of arguments: 3, was expecting 4", []],
        [function () { texture.setTexParameters(1, 2, 3, NaN); }, "Error processing arguments",
         ["jsval_to_uint32: Error processing arguments", "js_tessera_CCTexture2D_setTexParameters: Error processing arguments"]],
        [function () { cc.Action.prototype.clone.call(move, 1); }, "wrong number of arguments", []],
        [function () { cc.Action.prototype.clone.call({}); }, "Invalid Native Object", []],
        [function () { camera.getEye(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.Camera.prototype.getUp.call({}); }, "Invalid Native Object",
         ["js_tessera_CCCamera_getUpXYZ: Invalid Native Object"]],
    ]);
});

test("shader programs from sources and files, their uniforms and GL names", function () {
    var vs = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
    var fs = "precision mediump float; uniform float u; void main() { gl_FragColor = vec4(u); }";
    var program = cc.GLProgram.createWithString(vs, fs);
    assert(program instanceof cc.GLProgram);
    program.addAttribute("a_position", 0);
    assert.equal(program.link(), true);
    program.use();
    assert(program.getProgram() > 0);
    var u = program.getUniformLocationForName("u");
    [[u], [u, 1], [u, 1, 2], [u, 1, 2, 3], [u, 1, 2, 3, 4], [u, 1, 2, 3, 4, 5]].forEach(function (a) {
        assert.equal(program.setUniformLocationF32.apply(program, a), undefined);
    });
    // Made from sources, the program keeps its first reference: the script lets it go.
    __testHost.frames(1);
    assert(program.getProgram() > 0);
    program.release();
    assert(cc.GLProgram.create("no-such.vsh", "no-such.fsh") instanceof cc.GLProgram);
    checkTable([
        [function () { cc.GLProgram.create("a"); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { cc.GLProgram.createWithString(vs); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { program.getProgram(); }, "Invalid Native Object",
         ["js_tessera_CCGLProgram_getProgram: Invalid Native Object"]],
        [function () { cc.GLProgram.prototype.setUniformLocationF32.call({}, 1, 1); }, "Invalid Native Object",
         ["js_tessera_CCGLProgram_setUniformLocationWith4f: Invalid Native Object"]],
    ]);
});
