// "Texture2D", "SpriteFrame", "AnimationFrame" and "Animation": defaults, units, overload arms,
// object arguments and their exact messages.
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director ? cc.Director.getInstance() : null;
var sheet = __testHost.fixture("../sprites/sheet0.png");  // 128 x 128 pixels

function withScale(scale, fn) {
    // The content scale factor is the director's; the tests put it back.
    var before = director.getContentScaleFactor();
    director.setContentScaleFactor(scale);
    try { fn(); } finally { director.setContentScaleFactor(before); }
}

test("a constructed texture is empty, RGBA8888 of 32 bits and has no program", function () {
    var t = new cc.Texture2D();
    assert.equal(t.getName(), 0);
    assert.equal(t.getPixelsWide(), 0);
    assert.equal(t.getPixelsHigh(), 0);
    assert.equal(t.getPixelFormat(), 0);
    assert.equal(t.getStringForFormat(), "RGBA8888");
    assert.equal(t.getBitsPerPixelForFormat(), 32);
    assert.equal(t.getShaderProgram(), null);
    assert.equal(t.hasMipmaps(), false);
    assert.equal(t.hasPremultipliedAlpha(), false);
    assert.deepEqual(t.getContentSizeInPixels(), {width: 0, height: 0});
    assert.throws(function () { new cc.Texture2D(1); }, "wrong number of arguments: 1, was expecting 0");
});

test("bits per pixel of a format number, unknown formats as 4294967295", function () {
    var t = new cc.Texture2D();
    [[0, 32], [1, 32], [2, 16], [3, 8], [5, 16], [8, 4], [9, 2], [10, 4294967295], [-1, 4294967295]]
        .forEach(function (c) { assert.equal(t.getBitsPerPixelForFormat(c[0]), c[1], "format " + c[0]); });
    assert.throws(function () { t.getBitsPerPixelForFormat(1, 2); }, "wrong number of arguments");
    assert.throws(function () { t.getBitsPerPixelForFormat("x"); }, "wrong number of arguments");
});

test("initWithString takes two to six arguments, its misses have no counts", function () {
    var t = new cc.Texture2D();
    assert.throws(function () { t.initWithString("a"); }, "wrong number of arguments");
    assert.throws(function () { t.initWithString("a", "Arial", 12, {width: 0, height: 0}, 0, 0, 7); },
                  "wrong number of arguments");
    // The font definition conversion refuses null first; the script sees the miss.
    assert.throws(function () { t.initWithString("a", null); }, "wrong number of arguments");
    assert.throws(function () { t.initWithString("a", "Arial", 12, null); }, "wrong number of arguments");
    assert.equal(t.initWithString("Hello", "Arial", 24), true);
    assert(t.getPixelsWide() > 0 && t.getPixelsHigh() > 0);
    assert(t.getName() > 0);
    var boxed = new cc.Texture2D();
    assert.equal(boxed.initWithString("Hi", "Arial", 20, {width: 200, height: 100}, 0), true);
    assert.deepEqual(boxed.getContentSizeInPixels(), {width: 200, height: 100});
    var defined = new cc.Texture2D();
    assert.equal(defined.initWithString("Hi", {fontName: "Arial", fontSize: 20}), true);
    assert(defined.getPixelsWide() > 0);
});

test("content size in points divides the pixels by the content scale factor", function () {
    var t = new cc.Texture2D();
    t.initWithString("Hi", "Arial", 20, {width: 200, height: 100}, 1, 1);
    withScale(2, function () {
        assert.deepEqual(t.getContentSize(), {width: 100, height: 50});
        assert.deepEqual(t.getContentSizeInPixels(), {width: 200, height: 100});
    });
});

test("maxS and maxT take the number conversion", function () {
    var t = new cc.Texture2D();
    t.setMaxS("0.5");
    t.setMaxT(0.25);
    assert.equal(t.getMaxS(), 0.5);
    assert.equal(t.getMaxT(), 0.25);
    assert.throws(function () { t.setMaxS(); }, "wrong number of arguments: 0, was expecting 1");
});

test("object arguments: programs must be bound, images never are", function () {
    var t = new cc.Texture2D();
    assert.throws(function () { t.setShaderProgram(null); }, "Error processing arguments");
    assert.throws(function () { t.setShaderProgram({}); }, "Invalid Native Object");
    assert.throws(function () { t.setShaderProgram(new cc.Node()); }, "Invalid Native Object");
    // No script class is an image: every object is refused, so no other native reaches the engine.
    assert.throws(function () { t.initWithImage(new cc.Texture2D()); }, "Invalid Native Object");
    assert.throws(function () { t.initWithImage(5); }, "Error processing arguments");
    assert.equal(t.getName(), 0);
    assert.throws(function () { cc.Texture2D.prototype.getName.call({}); }, "Invalid Native Object");
    assert.throws(function () { cc.Texture2D.prototype.getName.call(new cc.Node(), 1); },
                  "Invalid Native Object");
});

test("files that do not load answer false", function () {
    var t = new cc.Texture2D();
    assert.equal(t.initWithPVRFile("no-such.pvr"), false);
    assert.equal(t.initWithETCFile("no-such.pkm"), false);
    assert.equal(t.getName(), 0);
});

test("the default alpha pixel format and its statics' messages", function () {
    var before = cc.Texture2D.getDefaultAlphaPixelFormat();
    cc.Texture2D.setDefaultAlphaPixelFormat(6);
    assert.equal(cc.Texture2D.getDefaultAlphaPixelFormat(), 6);
    assert.throws(function () { cc.Texture2D.setDefaultAlphaPixelFormat(); }, "wrong number of arguments");
    assert.throws(function () { cc.Texture2D.setDefaultAlphaPixelFormat("abc"); },
                  "Error processing arguments");
    assert.equal(cc.Texture2D.getDefaultAlphaPixelFormat(), 6);
    assert.throws(function () { cc.Texture2D.getDefaultAlphaPixelFormat(1); }, "wrong number of arguments");
    assert.throws(function () { cc.Texture2D.PVRImagesHavePremultipliedAlpha(); }, "wrong number of arguments");
    cc.Texture2D.PVRImagesHavePremultipliedAlpha(false);
    cc.Texture2D.setDefaultAlphaPixelFormat(before);
});

test("sprite frames: the placeholder constructor ignores its arguments", function () {
    var f = new cc.SpriteFrame(1, 2);
    assert.deepEqual(f.getRect(), {x: 0, y: 0, width: 0, height: 0});
    assert.equal(f.isRotated(), false);
    assert.equal(f.getTexture(), null);
});

test("sprite frames keep points and pixels apart", function () {
    withScale(2, function () {
        var f = cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 10, height: 20});
        assert.deepEqual(f.getRect(), {x: 0, y: 0, width: 10, height: 20});
        assert.deepEqual(f.getRectInPixels(), {x: 0, y: 0, width: 20, height: 40});
        assert.deepEqual(f.getOriginalSize(), {width: 10, height: 20});
        assert.deepEqual(f.getOffset(), {x: 0, y: 0});
        assert.equal(f.isRotated(), false);
        var pixels = cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 20, height: 40}, false, {x: 0, y: 0},
                                           {width: 20, height: 40});
        assert.deepEqual(pixels.getRect(), {x: 0, y: 0, width: 10, height: 20});
        // Every setter of one unit sets the other too.
        f.setOriginalSize({width: 3, height: 4});
        assert.deepEqual(f.getOriginalSize(), {width: 3, height: 4});
        assert.deepEqual(f.getOriginalSizeInPixels(), {width: 6, height: 8});
        f.setOriginalSizeInPixels({width: 10, height: 2});
        assert.deepEqual(f.getOriginalSize(), {width: 5, height: 1});
        f.setRect({x: 1, y: 2, width: 3, height: 4});
        assert.deepEqual(f.getRectInPixels(), {x: 2, y: 4, width: 6, height: 8});
        f.setOffsetInPixels({x: 4, y: 6});
        assert.deepEqual(f.getOffset(), {x: 2, y: 3});
    });
});

test("sprite frame creation: counts, textures and their messages", function () {
    var rect = {x: 0, y: 0, width: 8, height: 8};
    var f = cc.SpriteFrame.create(sheet, rect);
    var texture = f.getTexture();
    assert(texture instanceof cc.Texture2D);
    assert.equal(texture.getPixelsWide(), 128);
    assert.equal(f.getTexture(), texture, "one script object per texture");
    var g = cc.SpriteFrame.createWithTexture(texture, rect);
    assert.equal(g.getTexture(), texture);
    [[], [sheet], [sheet, rect, false], [sheet, rect, false, {x: 0, y: 0}], [sheet, null]].forEach(function (a) {
        assert.throws(function () { cc.SpriteFrame.create.apply(null, a); }, "wrong number of arguments",
                      a.length + " arguments");
    });
    assert.throws(function () { cc.SpriteFrame.createWithTexture(texture, rect, false); },
                  "wrong number of arguments");
    assert.throws(function () { cc.SpriteFrame.createWithTexture(5, rect); }, "wrong number of arguments");
    assert.throws(function () { cc.SpriteFrame.createWithTexture({}, rect); }, "Invalid Native Object");
    assert.throws(function () { cc.SpriteFrame.createWithTexture(new cc.Node(), rect); },
                  "Invalid Native Object");
    var h = new cc.SpriteFrame();
    assert.equal(h.initWithTexture(texture, rect), true);
    assert.throws(function () { h.initWithTexture({}, rect); }, "Invalid Native Object");
    assert.throws(function () { h.initWithTexture(texture); }, "wrong number of arguments");
    assert.equal(h.initWithTextureFilename(sheet, {x: 0, y: 0, width: 4, height: 4}), true);
    assert.deepEqual(h.getRect(), {x: 0, y: 0, width: 4, height: 4});
    assert.throws(function () { h.setTexture(null); }, "Error processing arguments");
    assert.throws(function () { h.setTexture(f); }, "Invalid Native Object");
});

test("a sprite frame's clone is another object with the same rectangle", function () {
    var f = cc.SpriteFrame.create(sheet, {x: 8, y: 8, width: 16, height: 16});
    f.setRotated(true);
    var c = f.clone();
    assert(c instanceof cc.SpriteFrame);
    assert.notEqual(c, f);
    assert.deepEqual(c.getRect(), f.getRect());
    assert.equal(c.isRotated(), true);
    assert.throws(function () { f.clone(1); }, "wrong number of arguments: 1, was expecting 0");
});

test("animation frames: defaults, user info and their object arguments", function () {
    assert.throws(function () { new cc.AnimationFrame(1); }, "wrong number of arguments: 1, was expecting 0");
    var a = new cc.AnimationFrame();
    assert.deepEqual(a.getUserInfo(), {});
    assert.equal(a.getSpriteFrame(), null);
    assert.equal(a.getDelayUnits(), 0);
    var frame = cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 8, height: 8});
    assert.equal(a.initWithSpriteFrame(frame, 2.5, {step: "one", n: 3}), true);
    assert.equal(a.getSpriteFrame(), frame);
    assert.equal(a.getDelayUnits(), 2.5);
    assert.deepEqual(a.getUserInfo(), {step: "one", n: 3});
    a.setUserInfo(null);
    assert.deepEqual(a.getUserInfo(), {});
    a.setDelayUnits("4");
    assert.equal(a.getDelayUnits(), 4);
    // A non-object sprite frame still lets the others convert, then fails; an unbound object
    // fails at once.
    assert.throws(function () { a.initWithSpriteFrame(5, "x", null); }, "Error processing arguments");
    assert.throws(function () { a.initWithSpriteFrame({}, 1, null); }, "Invalid Native Object");
    assert.throws(function () { a.initWithSpriteFrame(frame, 1); },
                  "wrong number of arguments: 2, was expecting 3");
    assert.throws(function () { a.setSpriteFrame(new cc.Texture2D()); }, "Invalid Native Object");
    a.setSpriteFrame(frame);
    var c = a.clone();
    assert(c instanceof cc.AnimationFrame);
    assert.notEqual(c, a);
    assert.equal(c.getDelayUnits(), 4);
});

test("a new animation has no frames, no loops and no duration; init gives one loop", function () {
    assert.throws(function () { new cc.Animation(1); }, "wrong number of arguments: 1, was expecting 0");
    var a = new cc.Animation();
    assert.deepEqual(a.getFrames(), []);
    assert.equal(a.getLoops(), 0);
    assert.equal(a.getDuration(), 0);
    assert.equal(a.getRestoreOriginalFrame(), false);
    assert.equal(a.init(), true);
    assert.equal(a.getLoops(), 1);
    a.setLoops(-5);
    assert.equal(a.getLoops(), 0, "the unsigned conversion clamps");
    a.setLoops(4294967295);
    assert.equal(a.getLoops(), 4294967295);
});

test("initWithSpriteFrames makes a frame of one unit per sprite frame", function () {
    var one = cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 8, height: 8});
    var two = cc.SpriteFrame.create(sheet, {x: 8, y: 0, width: 8, height: 8});
    var a = new cc.Animation();
    assert.equal(a.initWithSpriteFrames([one, two]), true);
    assert.equal(a.getTotalDelayUnits(), 2);
    var frames = a.getFrames();
    assert.equal(frames.length, 2);
    frames.forEach(function (f) {
        assert(f instanceof cc.AnimationFrame);
        assert.equal(f.getDelayUnits(), 1);
    });
    assert.equal(frames[1].getSpriteFrame(), two);
    var timed = new cc.Animation();
    timed.initWithSpriteFrames([one, two], 0.5);
    assert.equal(timed.getDuration(), 1);
    assert.throws(function () { timed.initWithSpriteFrames(); }, "wrong number of arguments: 0, was expecting 1");
    assert.throws(function () { timed.initWithSpriteFrames([one], 1, 2); },
                  "wrong number of arguments: 3, was expecting 1");
    assert.throws(function () { timed.initWithSpriteFrames(5); }, "Object must be an array");
});

test("initWithAnimationFrames, adding frames and cloning", function () {
    var one = cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 8, height: 8});
    var step = new cc.AnimationFrame();
    step.initWithSpriteFrame(one, 3, null);
    var a = new cc.Animation();
    assert.equal(a.initWithAnimationFrames([step], 0.1, 2), true);
    assert.equal(a.getLoops(), 2);
    assert.equal(a.getTotalDelayUnits(), 3);
    a.addSpriteFrame(one);
    assert.equal(a.getTotalDelayUnits(), 4);
    a.addSpriteFrameWithFile(sheet);
    assert.equal(a.getTotalDelayUnits(), 5);
    var whole = a.getFrames()[2].getSpriteFrame();
    assert.deepEqual(whole.getRectInPixels(), {x: 0, y: 0, width: 128, height: 128});
    // A file that does not load adds nothing.
    a.addSpriteFrameWithFile("no-such.png");
    assert.equal(a.getTotalDelayUnits(), 5);
    a.addSpriteFrameWithTexture(one.getTexture(), {x: 0, y: 0, width: 4, height: 4});
    assert.equal(a.getTotalDelayUnits(), 6);
    assert.throws(function () { a.addSpriteFrameWithTexture(5, {x: 0, y: 0, width: 4, height: 4}); },
                  "Error processing arguments");
    assert.throws(function () { a.addSpriteFrameWithTexture({}, {x: 0, y: 0, width: 4, height: 4}); },
                  "Invalid Native Object");
    assert.throws(function () { a.addSpriteFrame(null); }, "Error processing arguments");
    a.setRestoreOriginalFrame(1);
    a.setDelayPerUnit(0.5);
    var c = a.clone();
    assert(c instanceof cc.Animation);
    assert.notEqual(c, a);
    assert.equal(c.getTotalDelayUnits(), 6);
    assert.equal(c.getRestoreOriginalFrame(), true);
    assert.equal(c.getDuration(), 3);
    a.setFrames([]);
    assert.deepEqual(a.getFrames(), []);
});

test("a destroyed native leaves its script object without one", function () {
    var f = cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 8, height: 8});
    var a = new cc.Animation();
    __testHost.frames(1);  // nobody retained them: the frame's pool released them
    assert.throws(function () { f.getRect(); }, "Invalid Native Object");
    assert.throws(function () { a.getLoops(); }, "Invalid Native Object");
});
