// cc.ProgressTimer and cc.RenderTexture: the creates, clamped percentages and midpoints, the
// reverse flag's overloads, a timer without a sprite and a render texture without a texture
// (refused before the engine is called), the overloads of drawing and saving, and newImage.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
var sheet = __testHost.fixture("../sprites/sheet0.png");

test("a timer over a sprite: its defaults, clamps and flags", function () {
    var sprite = cc.Sprite.create(sheet), timer = cc.ProgressTimer.create(sprite);
    assert.equal(timer.getSprite(), sprite);
    assert.equal(timer.getPercentage(), 0);
    assert.equal(timer.getType(), 0);
    assert.deepEqual(timer.getMidpoint(), {x: 0.5, y: 0.5});
    assert.deepEqual(timer.getBarChangeRate(), {x: 1, y: 1});
    timer.setPercentage(150);
    assert.equal(timer.getPercentage(), 100);
    timer.setPercentage(-3);
    assert.equal(timer.getPercentage(), 0);
    timer.setMidpoint({x: 2, y: -1});
    assert.deepEqual(timer.getMidpoint(), {x: 1, y: 0});
    timer.setBarChangeRate({x: 0, y: 1});
    assert.deepEqual(timer.getBarChangeRate(), {x: 0, y: 1});
    timer.setType(1);
    assert.equal(timer.getType(), 1);
    timer.setReverseDirection("no");
    assert.equal(timer.isReverseDirection(), true, "every non-empty string is true");
    timer.setOpacity(300);
    assert.equal(sprite.getOpacity(), 44);
    assert.equal(timer.getOpacity(), 44);
    timer.setColor({r: 9, g: 8, b: 7});
    assert.deepEqual(sprite.getColor(), {r: 9, g: 8, b: 7});
    assert.deepEqual(timer.getColor(), {r: 9, g: 8, b: 7});
    timer.setAnchorPoint({x: 0, y: 1});
    assert.deepEqual(timer.getAnchorPoint(), {x: 0, y: 1});
    timer.draw();
});

test("a timer without a sprite is refused where it would read one", function () {
    var timer = new cc.ProgressTimer(), sprite = cc.Sprite.create(sheet);
    checkTable([
        [function () { timer.getColor(); }, INVALID, ["js_tessera_ProgressTimer_getColor: " + INVALID]],
        [function () { timer.setColor({r: 1, g: 2, b: 3}); }, INVALID,
         ["js_tessera_ProgressTimer_setColor: " + INVALID]],
        [function () { timer.getOpacity(); }, INVALID, ["js_tessera_ProgressTimer_getOpacity: " + INVALID]],
        [function () { timer.setOpacity(5); }, INVALID, ["js_tessera_ProgressTimer_setOpacity: " + INVALID]],
        // A failed conversion comes first.
        [function () { timer.setColor(null); }, ERR,
         ["jsval_to_cccolor3b: " + ERR, "js_tessera_ProgressTimer_setColor: " + ERR]],
        [function () { timer.setPercentage(40); }, "", []],
        [function () { timer.draw(); }, "", []],
        [function () { cc.ProgressTimer.create(null); }, ERR, ["js_tessera_ProgressTimer_create: " + ERR]],
        [function () { cc.ProgressTimer.create({}); }, INVALID, ["js_tessera_ProgressTimer_create: " + INVALID]],
        [function () { cc.ProgressTimer.create(sprite, 1); }, MISS, []],
        [function () { timer.setReverseDirection(); }, MISS, []],
        [function () { timer.setReverseDirection(true, 1); }, MISS, []],
        [function () { timer.setSprite(null); }, ERR, ["js_tessera_ProgressTimer_setSprite: " + ERR]],
        [function () { timer.initWithSprite(new cc.Node()); }, INVALID,
         ["js_tessera_ProgressTimer_initWithSprite: " + INVALID]],
        [function () { cc.ProgressTimer.prototype.setAnchorPoint.call(sprite, {x: 0, y: 0}); }, INVALID,
         ["js_tessera_ProgressTimer_setAnchorPoint: " + INVALID]],
    ]);
    assert.equal(timer.getPercentage(), 40);
    timer.setSprite(sprite);
    timer.setOpacity(7);
    assert.equal(timer.getOpacity(), 7);
    var later = new cc.ProgressTimer();
    assert.equal(later.initWithSprite(sprite), true);
    assert.equal(later.getSprite(), sprite);
});

test("render textures: create's arms, the stored clear values", function () {
    var rt = cc.RenderTexture.create(256, 128);
    assert(rt instanceof cc.RenderTexture);
    var sprite = rt.getSprite();
    assert(sprite instanceof cc.Sprite);
    assert.equal(sprite.getTexture().getPixelFormat(), 0);
    assert.equal(cc.RenderTexture.create(64, 64, 6).getSprite().getTexture().getPixelFormat(), 6);
    assert(cc.RenderTexture.create(64, 64, 0, 0x88F0) instanceof cc.RenderTexture, "depth 24, stencil 8");
    assert.equal(cc.RenderTexture.create(0, 64), null, "no texture of no pixels");
    rt.setClearColor({r: 1, g: 0.5, b: 0.25, a: 1});
    assert.deepEqual(rt.getClearColor(), {r: 1, g: 0.5, b: 0.25, a: 1});
    rt.setClearDepth(0.5);
    assert.equal(rt.getClearDepth(), 0.5);
    rt.setClearStencil(3);
    assert.equal(rt.getClearStencil(), 3);
    rt.setClearFlags(0x4000);
    assert.equal(rt.getClearFlags(), 0x4000);
    rt.setAutoDraw(1);
    assert.equal(rt.isAutoDraw(), true);
    rt.visit();
    rt.setAutoDraw(false);
    var made = new cc.RenderTexture();
    assert.equal(made.initWithWidthAndHeight(32, 32, 0), true);
    assert.equal(made.initWithWidthAndHeight(32, 32, 0, 0), true);
    var other = cc.Sprite.create(sheet);
    made.setSprite(other);
    assert.equal(made.getSprite(), other);
    made.listenToForeground(other);
    made.listenToBackground(made);
});

test("drawing into a render texture and saving it", function () {
    var rt = cc.RenderTexture.create(64, 32);
    rt.begin();
    rt.end();
    rt.beginWithClear(1, 0, 0, 1);
    rt.endToLua();
    rt.beginWithClear(1, 0, 0, 1, 1);
    rt.end();
    rt.beginWithClear(1, 0, 0, 1, 1, 0);
    rt.end();
    rt.clear(0, 1, 0, 1);
    rt.clearDepth(1);
    rt.clearStencil(0);
    assert.equal(rt.newImage(), null, "no script class for images");
    assert.equal(rt.newImage(false), null);
    assert.equal(rt.saveToFile("core2_progress_render.png", 0), true);
    assert.equal(rt.saveToFile("core2_progress_render.png", 1), true, "the name gives the type");
    checkTable([
        // Names that leave the writable folder are refused.
        [function () { assert.equal(rt.saveToFile("../core2_x.png", 0), false); }, "",
         ["Tessera: render texture: the file name \"../core2_x.png\" is refused: it must stay inside the writable folder"]],
        [function () { assert.equal(rt.saveToFile("/tmp/core2_x.png", 0), false); }, "",
         ["Tessera: render texture: the file name \"/tmp/core2_x.png\" is refused: it must stay inside the writable folder"]],
        [function () { cc.RenderTexture.create(64); }, MISS, []],
        [function () { cc.RenderTexture.create(64, 64, 0, 0, 1); }, MISS, []],
        [function () { cc.RenderTexture.create(64, "tall"); }, MISS, ["jsval_to_int32: " + ERR]],
        [function () { rt.initWithWidthAndHeight(64, 64); }, MISS, []],
        [function () { rt.beginWithClear(1, 0, 0, 1, 1, 0, 0); }, MISS, []],
        [function () { rt.beginWithClear(1, 0, 0); }, MISS, []],
        [function () { rt.clear(1, 0, 0); }, "wrong number of arguments: 3, was expecting 4", []],
        [function () { rt.newImage(true, 1); }, "wrong number of arguments: 2, was expecting 0", []],
        [function () { rt.saveToFile(); }, MISS, []],
        [function () { rt.saveToFile("a.png", 0, 1); }, MISS, []],
        [function () { rt.listenToForeground(5); }, ERR, ["js_tessera_RenderTexture_listenToForeground: " + ERR]],
        [function () { rt.listenToBackground({}); }, INVALID, ["js_tessera_RenderTexture_listenToBackground: " + INVALID]],
        [function () { rt.setSprite(null); }, ERR, ["js_tessera_RenderTexture_setSprite: " + ERR]],
    ]);
});

test("a render texture without a texture is refused before it would draw", function () {
    var rt = new cc.RenderTexture();
    rt.setSprite(cc.Sprite.create(sheet));
    rt.setAutoDraw(true);
    checkTable([
        [function () { rt.begin(); }, INVALID, ["js_tessera_RenderTexture_begin: " + INVALID]],
        [function () { rt.beginWithClear(1, 0, 0, 1); }, INVALID, ["js_tessera_RenderTexture_beginWithClear: " + INVALID]],
        [function () { rt.beginWithClear(1, 0, 0, 1, 1); }, INVALID,
         ["js_tessera_RenderTexture_beginWithClear: " + INVALID]],
        [function () { rt.beginWithClear(1, 0, 0, 1, 1, 0); }, INVALID,
         ["js_tessera_RenderTexture_beginWithClear: " + INVALID]],
        [function () { rt.clear(1, 0, 0, 1); }, INVALID, ["js_tessera_RenderTexture_clear: " + INVALID]],
        [function () { rt.clearDepth(1); }, INVALID, ["js_tessera_RenderTexture_clearDepth: " + INVALID]],
        [function () { rt.draw(); }, INVALID, ["js_tessera_RenderTexture_draw: " + INVALID]],
        [function () { rt.visit(); }, INVALID, ["js_tessera_RenderTexture_visit: " + INVALID]],
        // These check for themselves or need no texture.
        [function () { assert.equal(rt.saveToFile("core2_none.png", 0), false); }, "", []],
        [function () { assert.equal(rt.newImage(), null); }, "", []],
        [function () { rt.clearStencil(0); }, "", []],
        [function () { rt.clear(1, 0); }, "wrong number of arguments: 2, was expecting 4", []],
    ]);
});
