// cc.ClippingNode and cc.MotionStreak: the creates' arms, the stencil and threshold, the streak's
// two texture forms, its opacity that is always 0 and its position that moves the ribbon's head.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
var sheet = __testHost.fixture("../sprites/sheet0.png");
var white = {r: 255, g: 255, b: 255};

test("clipping nodes come from create, with or without a stencil", function () {
    var plain = cc.ClippingNode.create();
    assert.equal(plain.getStencil(), null);
    assert.equal(plain.getAlphaThreshold(), 1);
    assert.equal(plain.isInverted(), false);
    var sprite = cc.Sprite.create(sheet);
    var clip = cc.ClippingNode.create(sprite);
    assert.equal(clip.getStencil(), sprite, "the stencil's own script object");
    var dots = cc.DrawNode.create();
    clip.setStencil(dots);
    assert.equal(clip.getStencil(), dots);
    clip.setAlphaThreshold(0.05);
    assert.equal(clip.getAlphaThreshold(), 0.05000000074505806);
    clip.setInverted("yes");
    assert.equal(clip.isInverted(), true);
    assert.equal(plain.init(sprite), true);
    assert.equal(plain.getStencil(), sprite);
    assert.equal(plain.init(), true);
    clip.visit();
});

test("the clipping node's refusals", function () {
    var clip = cc.ClippingNode.create(), sprite = cc.Sprite.create(sheet);
    clip.setStencil(sprite);
    checkTable([
        [function () { new cc.ClippingNode(); }, "ClippingNode cannot be constructed", []],
        [function () { cc.ClippingNode.create(null); }, MISS, []],
        [function () { cc.ClippingNode.create(5); }, MISS, []],
        [function () { cc.ClippingNode.create({}); }, INVALID, ["js_tessera_ClippingNode_create: " + INVALID]],
        [function () { cc.ClippingNode.create(sprite, 1); }, MISS, []],
        [function () { clip.init(sprite, 1); }, MISS, []],
        [function () { clip.init(null); }, MISS, []],
        [function () { clip.init({}); }, INVALID, ["js_tessera_ClippingNode_init: " + INVALID]],
        [function () { clip.setStencil(null); }, ERR, ["js_tessera_ClippingNode_setStencil: " + ERR]],
        [function () { clip.setStencil(Object.create(cc.Sprite.prototype)); }, INVALID,
         ["js_tessera_ClippingNode_setStencil: " + INVALID]],
        [function () { clip.setAlphaThreshold(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { cc.ClippingNode.prototype.isInverted.call(sprite); }, INVALID,
         ["js_tessera_ClippingNode_isInverted: " + INVALID]],
    ]);
    assert.equal(clip.getStencil(), sprite, "the refusals left the stencil");
});

test("streaks from a texture or an image path", function () {
    var texture = cc.Sprite.create(sheet).getTexture();
    var a = cc.MotionStreak.create(0.5, 1, 8, white, texture);
    var b = cc.MotionStreak.create(0.5, 1, 8, white, sheet);
    assert(a instanceof cc.MotionStreak && b instanceof cc.MotionStreak);
    assert.equal(a.getTexture(), texture);
    assert.equal(b.getTexture(), texture, "the path goes through the texture cache");
    var made = new cc.MotionStreak();
    assert.equal(made.getTexture(), null);
    assert.equal(made.initWithFade(1, -1, 4, {r: 0, g: 255, b: 0}, sheet), true);
    assert.equal(made.getTexture(), texture);
    assert.equal(made.isFastMode(), true);
    made.setFastMode(false);
    assert.equal(made.isFastMode(), false);
    made.tintWithColor({r: 1, g: 2, b: 3});
    assert.deepEqual(made.getColor(), {r: 1, g: 2, b: 3});
    made.reset();
    // A fade that would wrap the ribbon's point count is refused; create still hands the streak out.
    assert.equal(new cc.MotionStreak().initWithFade(-1, 1, 8, white, texture), false);
    assert.equal(new cc.MotionStreak().initWithFade(NaN, 1, 8, white, sheet), false);
    var refused = cc.MotionStreak.create(-1, 1, 8, white, texture);
    assert.equal(refused.getTexture(), null);
    refused.setPosition({x: 5, y: 5});
    refused.draw();
});

test("a streak's opacity stays 0 and its position is the ribbon's head", function () {
    var streak = cc.MotionStreak.create(0.5, 1, 8, white, sheet);
    streak.setOpacity(128);
    assert.equal(streak.getOpacity(), 0);
    streak.setOpacityModifyRGB(true);
    assert.equal(streak.isOpacityModifyRGB(), false);
    assert.equal(streak.isStartingPositionInitialized(), false);
    streak.setPosition({x: 40, y: 50});
    assert.equal(streak.isStartingPositionInitialized(), true);
    assert.deepEqual(streak.getPosition(), {x: 0, y: 0}, "the node itself does not move");
    streak.setStartingPositionInitialized(false);
    assert.equal(streak.isStartingPositionInitialized(), false);
});

test("the streak's refusals", function () {
    var streak = cc.MotionStreak.create(0.5, 1, 8, white, sheet);
    checkTable([
        [function () { cc.MotionStreak.create(0.5, 1, 8, white); }, MISS, []],
        [function () { streak.initWithFade(0.5, 1, 8, white); }, MISS, []],
        // A plain object is no texture, and the path form is not tried.
        [function () { cc.MotionStreak.create(0.5, 1, 8, white, {}); }, INVALID,
         ["js_tessera_MotionStreak_create: " + INVALID]],
        [function () { streak.initWithFade(0.5, 1, 8, white, {}); }, INVALID,
         ["js_tessera_MotionStreak_initWithFade: " + INVALID]],
        [function () { cc.MotionStreak.create(0.5, 1, 8, null, sheet); }, MISS,
         ["jsval_to_cccolor3b: " + ERR, "jsval_to_cccolor3b: " + ERR]],
        [function () { streak.setPosition(1, 2); }, "wrong number of arguments: 2, was expecting 1", []],
        [function () { streak.setTexture(null); }, ERR, ["js_tessera_MotionStreak_setTexture: " + ERR]],
        [function () { streak.setTexture({}); }, INVALID, ["js_tessera_MotionStreak_setTexture: " + INVALID]],
        [function () { new cc.MotionStreak(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.MotionStreak.prototype.reset.call(new cc.Node()); }, INVALID,
         ["js_tessera_MotionStreak_reset: " + INVALID]],
    ]);
});
