// The file utilities, the application, the animation, sprite-frame and texture caches, the
// parallax node, timers and the scheduler: their tables, the singletons' one script object, the
// separate caches `new` makes, and the messages of the frame.
require("class_surface.js");
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view: textures are loaded");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
function counts(given, expected) { return "wrong number of arguments: " + given + ", was expecting " + expected; }
var SPRITES = __testHost.fixture("../sprites/");

var classes = [
    ["Scheduler", null, S, "setTimeScale/1 getTimeScale/0 ctor/0", ""],
    ["AnimationCache", null, S, "getAnimation/1 addAnimation/2 init/0 addAnimationsWithDictionary/1 " +
        "removeAnimation/1 addAnimations/1 ctor/0", "destroyInstance/0 getInstance/0"],
    ["Application", null, R, "getTargetPlatform/0 setAnimationInterval/1 getCurrentLanguage/0", "getInstance/0"],
    ["TextureCache", null, S, "dumpCachedTextureInfo/0 addETCImage/1 addUIImage/2 removeTextureForKey/1 " +
        "textureForKey/1 snapshotTextures/0 addPVRImage/1 addImage/1 removeAllTextures/0 removeUnusedTextures/0 " +
        "removeTexture/1 ctor/0", "destroyInstance/0 reloadAllTextures/0 getInstance/0"],
    ["Timer", null, S, "getInterval/0 setInterval/1 initWithScriptHandler/2 update/1 getScriptHandler/0 ctor/0", ""],
    ["ShaderCache", null, S, "reloadDefaultShaders/0 addProgram/2 getProgram/1 loadDefaultShaders/0 ctor/0",
     "destroyInstance/0 getInstance/0"],
    ["SpriteFrameCache", null, R, "addSpriteFrames/1 addSpriteFrame/2 removeUnusedSpriteFrames/0 getSpriteFrame/1 " +
        "removeSpriteFramesFromFile/1 init/0 removeSpriteFrames/0 removeSpriteFramesFromTexture/1 " +
        "removeSpriteFrameByName/1", "destroyInstance/0 getInstance/0"],
    ["FileUtils", null, R, "isFileExist/1 saveToAlbum/1 getAvailMemory/0 isPopupNotify/0 purgeCachedEntries/0 " +
        "fullPathFromRelativeFile/2 getFileData/3 setFilenameLookupDictionary/1 addSearchResolutionsOrder/1 " +
        "getFileDataFromZip/3 fullPathForFilename/1 isAbsolutePath/1 getWritablePath/0 addSearchPath/1 " +
        "setPopupNotify/1 loadFilenameLookup/1", "destroyInstance/0 getInstance/0"],
    ["ParallaxNode", "Node", S, "addChild/3 visit/0 removeAllChildrenWithCleanup/1 removeChild/2 " +
        "getParallaxArray/0 setParallaxArray/1 ctor/0", "create/0"],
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

test("the file utilities", function () {
    var files = cc.FileUtils.getInstance(), F = "js_tessera_FileUtils_";
    assert.equal(cc.FileUtils.getInstance(), files);
    assert(/\/$/.test(files.getWritablePath()), files.getWritablePath());
    var memory = files.getAvailMemory();
    assert(memory === null || /^\d+\.\d{6}$/.test(memory), String(memory));
    assert.equal(files.isFileExist(""), false);
    assert.equal(files.isFileExist(SPRITES + "sheet1.plist"), true);
    assert.equal(files.isAbsolutePath("/a"), true);
    assert.equal(files.isAbsolutePath("a"), false);
    files.setPopupNotify(1);
    assert.equal(files.isPopupNotify(), true);
    files.setPopupNotify(0);
    assert.equal(files.isPopupNotify(), false);
    // The buffer has no script form, whatever the third argument.
    assert.equal(files.getFileData(SPRITES + "sheet1.plist", "rb", {any: "thing"}), undefined);
    assert.equal(files.getFileDataFromZip("/no/such.zip", "a", 0), undefined);
    assert.equal(files.loadFilenameLookupDictionaryFromFile, undefined);
    assert.equal(typeof files.loadFilenameLookup, "function");
    checkTable([
        [function () { cc.FileUtils.getInstance(1); }, MISS, []],
        [function () { files.getFileData("a", "rb"); }, counts(2, 3), []],
        [function () { files.loadFilenameLookup(); }, counts(0, 1), []],
        [function () { cc.FileUtils.prototype.isFileExist.call({}, "a"); }, INVALID, [F + "isFileExist: " + INVALID]],
        [function () { cc.FileUtils.prototype.loadFilenameLookup.call({}, "a"); }, INVALID,
         [F + "loadFilenameLookupDictionaryFromFile: " + INVALID]],
        [function () { files.setFilenameLookupDictionary(5); }, ERR,
         ["Tessera: jsval_to_ccdictionary: the jsval is not an object.", F + "setFilenameLookupDictionary: " + ERR]],
    ]);
});

test("the application", function () {
    var app = cc.Application.getInstance();
    if (app === null) {
        return;  // a host without the client's application object
    }
    assert.equal(cc.Application.getInstance(), app);
    assert([4, 5].indexOf(app.getTargetPlatform()) >= 0);
    var language = app.getCurrentLanguage();
    assert(language >= 0 && language <= 13, String(language));
    assert.throws(function () { cc.Application.getInstance(1); }, MISS);
    assert.throws(function () { app.setAnimationInterval(); }, counts(0, 1));
});

test("sprite frames: the sheets loaded once, the texture arm behind the file-name arm", function () {
    var frames = cc.SpriteFrameCache.getInstance(), F = "js_tessera_SpriteFrameCache_";
    assert.equal(cc.SpriteFrameCache.getInstance(), frames);
    frames.removeSpriteFrames();
    frames.addSpriteFrames(SPRITES + "sheet1.plist");
    var shared = frames.getSpriteFrame("shared");
    assert(shared instanceof cc.SpriteFrame);
    // A list loaded before is skipped: its frames stay the objects they were.
    frames.addSpriteFrames(SPRITES + "sheet1.plist");
    assert.equal(frames.getSpriteFrame("shared"), shared);
    frames.removeSpriteFramesFromFile(SPRITES + "sheet1.plist");
    assert.equal(frames.getSpriteFrame("shared"), null);
    frames.addSpriteFrames(SPRITES + "sheet1.plist");
    var again = frames.getSpriteFrame("shared");
    assert(again instanceof cc.SpriteFrame && again !== shared, "loaded again");
    frames.removeSpriteFrames();
    // A texture object as the second argument is a file name by its string form: no frames.
    var texture = cc.TextureCache.getInstance().addImage(SPRITES + "sheet1.png");
    assert(texture instanceof cc.Texture2D);
    frames.addSpriteFrames(SPRITES + "sheet1.plist", texture);
    assert.equal(frames.getSpriteFrame("shared"), null);
    frames.addSpriteFrame(shared, "mine");
    assert.equal(frames.getSpriteFrame("mine"), shared);
    assert.equal(frames.removeSpriteFrameByName("nothing"), undefined);
    checkTable([
        [function () { frames.addSpriteFrames(); }, MISS, []],
        [function () { frames.addSpriteFrames("a", "b", "c"); }, MISS, []],
        [function () { frames.removeSpriteFramesFromTexture(null); }, ERR, [F + "removeSpriteFramesFromTexture: " + ERR]],
        [function () { frames.addSpriteFrame({}, "x"); }, INVALID, [F + "addSpriteFrame: " + INVALID]],
        [function () { frames.getSpriteFrame(); }, counts(0, 1), []],
        [function () { cc.SpriteFrameCache.prototype.getSpriteFrame.call({}, "x"); }, INVALID,
         [F + "getSpriteFrameByName: " + INVALID]],
    ]);
    frames.removeSpriteFrames();
});

test("animations: the shared cache, and a separate one before and after init", function () {
    var cache = cc.AnimationCache.getInstance(), F = "js_tessera_AnimationCache_";
    assert.equal(cc.AnimationCache.getInstance(), cache);
    assert.equal(cache.getAnimation("never"), null);
    var walk = new cc.Animation();
    cache.addAnimation(walk, "walk");
    assert.equal(cache.getAnimation("walk"), walk);
    assert.equal(cache.removeAnimation("nothing"), undefined);
    cache.removeAnimation("walk");
    assert.equal(cache.getAnimation("walk"), null);
    // A cache from new is not the shared one; before init its lookups miss and an addition works.
    var own = new cc.AnimationCache();
    assert.equal(own.getAnimation("walk"), null);
    own.addAnimation(walk, "walk");
    assert.equal(own.getAnimation("walk"), walk);
    assert.equal(cache.getAnimation("walk"), null);
    assert.equal(own.init(), true);
    assert.equal(own.getAnimation("walk"), null, "init forgets");
    checkTable([
        [function () { cache.addAnimation(null, "x"); }, ERR, [F + "addAnimation: " + ERR]],
        [function () { cc.AnimationCache.prototype.getAnimation.call({}, "x"); }, INVALID,
         [F + "animationByName: " + INVALID]],
        [function () { cc.AnimationCache.getInstance(0); }, MISS, []],
    ]);
});

test("textures: a separate cache, the snapshot, and the shared cache destroyed", function () {
    var shared = cc.TextureCache.getInstance(), F = "js_tessera_TextureCache_";
    var own = new cc.TextureCache();
    assert.notEqual(own, shared);
    assert.deepEqual(Object.keys(own.snapshotTextures()), []);
    var path = SPRITES + "sheet2.png";
    shared.removeTextureForKey(path);
    var texture = own.addImage(path);
    assert(texture instanceof cc.Texture2D);
    assert.equal(own.textureForKey(path), texture);
    assert.equal(shared.textureForKey(path), null);
    assert.deepEqual(Object.keys(own.snapshotTextures()), [path]);
    assert.equal(own.snapshotTextures()[path], texture);
    assert.equal(cc.TextureCache.reloadAllTextures(), undefined);
    assert.equal(own.addImage(SPRITES + "no-such.png"), null);
    checkTable([
        [function () { shared.removeTexture(null); }, ERR, [F + "removeTexture: " + ERR]],
        [function () { shared.addUIImage({}, "k"); }, INVALID, [F + "addUIImage: " + INVALID]],
        [function () { cc.TextureCache.reloadAllTextures(1); }, MISS, []],
    ]);
    cc.TextureCache.destroyInstance();
    checkTable([
        [function () { shared.textureForKey(path); }, INVALID, [F + "textureForKey: " + INVALID]],
    ]);
    var next = cc.TextureCache.getInstance();
    assert(next !== shared && next.textureForKey(path) === null);
});

test("shader programs: the shared built-ins, separate caches without programs, the shared cache destroyed", function () {
    var shared = cc.ShaderCache.getInstance(), F = "js_tessera_ShaderCache_";
    assert.equal(cc.ShaderCache.getInstance(), shared);
    var colour = shared.getProgram("ShaderPositionColor");
    assert(colour instanceof cc.GLProgram);
    assert.equal(shared.getProgram("no such program"), null);
    // Reloading rebuilds the built-ins in place: holders keep the same program.
    shared.reloadDefaultShaders();
    assert.equal(shared.getProgram("ShaderPositionColor"), colour);

    // A separate cache starts without storage: lookups miss, the first addition makes it.
    var own = new cc.ShaderCache(), mine = new cc.GLProgram();
    assert.notEqual(own, shared);
    assert.equal(own.getProgram("ShaderPositionColor"), null);
    own.reloadDefaultShaders();
    assert.equal(own.getProgram("ShaderPositionColor"), null);
    own.addProgram(mine, "mine");
    assert.equal(own.getProgram("mine"), mine);
    assert.equal(shared.getProgram("mine"), null);
    var loaded = new cc.ShaderCache();
    loaded.loadDefaultShaders();
    var built = loaded.getProgram("ShaderPositionColor");
    assert(built instanceof cc.GLProgram && built !== colour);

    checkTable([
        [function () { own.addProgram(null, "k"); }, ERR, [F + "addProgram: " + ERR]],
        [function () { own.addProgram(mine); }, counts(1, 2), []],
        [function () { cc.ShaderCache.prototype.getProgram.call({}, "k"); }, INVALID, [F + "programForKey: " + INVALID]],
        [function () { cc.ShaderCache.getInstance(1); }, MISS, []],
    ]);
    cc.ShaderCache.destroyInstance();
    checkTable([
        [function () { shared.getProgram("ShaderPositionColor"); }, INVALID, [F + "programForKey: " + INVALID]],
    ]);
    var next = cc.ShaderCache.getInstance();
    assert(next !== shared && next.getProgram("ShaderPositionColor") instanceof cc.GLProgram);
    assert.notEqual(next.getProgram("ShaderPositionColor"), colour);
});

test("the parallax node moves its children by their ratios", function () {
    var P = "js_tessera_ParallaxNode_";
    var parallax = cc.ParallaxNode.create(), child = new cc.Node();
    parallax.setPositionX(100);
    parallax.addChild(child, 1, {x: 0.5, y: 0}, {x: 0, y: 0});
    assert.deepEqual(child.getPosition(), {x: 50, y: 0});
    parallax.setPositionX(200);
    parallax.visit();
    assert.deepEqual(child.getPosition(), {x: -100, y: 0});
    parallax.removeChild(child, true);
    parallax.setPositionX(300);
    parallax.visit();
    assert.deepEqual(child.getPosition(), {x: -100, y: 0}, "no longer moved");
    // The node's three-argument form adds nothing on a parallax node.
    var other = new cc.Node();
    parallax.addChild(other, 1, 7);
    assert.equal(other.getParent(), null);
    assert.equal(parallax.getParallaxArray(), undefined);
    assert.equal(parallax.setParallaxArray({}), undefined);
    checkTable([
        [function () { parallax.addChild(other); }, MISS, []],
        [function () { parallax.addChild(other, 1); }, MISS, []],
        [function () { parallax.addChild(null, 1, {x: 0, y: 0}, {x: 0, y: 0}); }, MISS, []],
        [function () { parallax.addChild({}, 1, {x: 0, y: 0}, {x: 0, y: 0}); }, INVALID, [P + "addChild: " + INVALID]],
        [function () { parallax.getParallaxArray(1); }, MISS, []],
        [function () { parallax.setParallaxArray(); }, counts(0, 1), []],
        [function () { parallax.removeChild(5, true); }, ERR, [P + "removeChild: " + ERR]],
        [function () { cc.ParallaxNode.create(1); }, MISS, []],
    ]);
});

test("timers and schedulers: their fields, and the director's time scale", function () {
    var timer = new cc.Timer();
    assert.equal(timer.getInterval(), 0);
    assert.equal(timer.getScriptHandler(), 0);
    assert.equal(timer.initWithScriptHandler(5, 0.5), true);
    assert.equal(timer.getScriptHandler(), 5);
    assert.equal(timer.getInterval(), 0.5);
    timer.setInterval(0.1);
    assert.equal(timer.getInterval(), 0.10000000149011612);
    assert.equal(timer.update(0.2), undefined);
    assert.throws(function () { timer.update(); }, counts(0, 1));
    var own = new cc.Scheduler();
    assert.equal(own.getTimeScale(), 1);
    own.setTimeScale(2);
    assert.equal(own.getTimeScale(), 2);
    own.setTimeScale(-1);
    assert.equal(own.getTimeScale(), -1);
    assert.equal(cc.Timer.create, undefined);
    assert.equal(cc.Scheduler.create, undefined);

    // Half the time scale, half the way: a one-second move, ten frames of 1/60 s at each scale.
    var scheduler = cc.Director.getInstance().getScheduler();
    assert(scheduler instanceof cc.Scheduler);
    var node = new cc.Node(), scene = cc.Scene.create();
    scene.addChild(node);
    cc.Director.getInstance().runWithScene(scene);
    node.runAction(cc.MoveBy.create(1, {x: 60, y: 0}));
    __testHost.frames(2);
    function moved(frames) {
        var before = node.getPositionX();
        __testHost.frames(frames);
        return node.getPositionX() - before;
    }
    var full = moved(10);
    assert(Math.abs(full - 10) < 0.01, String(full));
    try {
        scheduler.setTimeScale(0.5);
        var half = moved(10);
        assert(Math.abs(half - 5) < 0.01, String(half));
        scheduler.setTimeScale(0);
        assert.equal(moved(10), 0, "stands still at 0");
    } finally {
        scheduler.setTimeScale(1);
    }
});

test("a destroyed file utilities object reports a missing native; the next one works", function () {
    var files = cc.FileUtils.getInstance();
    cc.FileUtils.destroyInstance();
    checkTable([
        [function () { files.getWritablePath(); }, INVALID, ["js_tessera_FileUtils_getWritablePath: " + INVALID]],
    ]);
    var next = cc.FileUtils.getInstance();
    assert(next !== files);
    assert(/\/$/.test(next.getWritablePath()));
});
