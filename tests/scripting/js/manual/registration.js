// The registration of every core class and of the hand-written natives: the core order and its
// prototype chains, what the hand-written registration defines where (lengths and attributes),
// the globals that link script objects with natives, the Set prototype's constructor, and the
// same API again after a VM restart.
require("action_reports.js");
require("core_order.js");
require("manual_scene.js");

test("the 205 core classes are on cc in the core order, each after the class it extends", function () {
    checkCoreOrder();
    // The second "ParticleSystem" holds the name; its prototype inherits from the first one's.
    var plain = Object.getPrototypeOf(cc.ParticleSystem.prototype);
    assert.equal(Object.getPrototypeOf(plain), cc.Node.prototype);
    assert(cc.ParticleSystem.create() instanceof plain.constructor);
});

// [object, "name/length ...", attributes]: RP read-only and permanent, EP enumerable and permanent,
// P permanent. A name a class table had already keeps the enumerability of the method it replaces.
var RP = "RP", EP = "EP", P = "P";
var definitions = [
    [globalThis, "__associateObjWithNative/2", RP],
    [cc.Node.prototype, "setRunning/0", EP],
    [cc.Node.prototype, "retain/0 release/0", RP],
    [cc.GLProgram.prototype, "retain/0 release/0", RP],
    [cc.Node.prototype, "onExit/1 onEnter/1 onEnterTransitionDidFinish/0 onExitTransitionDidStart/0 init/0", EP],
    [cc.Node.prototype, "schedule/1 scheduleOnce/1 scheduleUpdateWithPriority/1 unscheduleUpdate/0 " +
        "scheduleUpdate/0 unschedule/1 unscheduleAllCallbacks/0 setPosition/1", RP],
    [cc.GLProgram.prototype, "setUniformLocationF32/1 getProgram/1", RP],
    [cc.Scheduler.prototype, "resumeTarget/1 pauseTarget/1 scheduleUpdateForTarget/1 unscheduleUpdateForTarget/1 " +
        "scheduleCallbackForTarget/1 unscheduleCallbackForTarget/1 unscheduleAllCallbacksForTarget/1 " +
        "unscheduleAllCallbacks/1 unscheduleAllCallbacksWithMinPriority/1 isTargetPaused/1", RP],
    [cc.Sprite.prototype, "setPosition/1 setBlendFunc/2", RP],
    [cc.TMXLayer.prototype, "getTileFlagsAt/1 getTiles/0", RP],
    [cc.DrawNode.prototype, "drawPoly/4 setBlendFunc/2", RP],
    [cc.Texture2D.prototype, "setTexParameters/4", EP],
    [cc.Menu.prototype, "alignItemsInRows/1 alignItemsInColumns/1", EP],
    [cc.FileUtils.prototype, "setSearchResolutionsOrder/1 setSearchPaths/1 getSearchPaths/0 " +
        "getSearchResolutionsOrder/0", P],
    [cc.FileUtils.prototype, "getStringFromFile/1 createDictionaryWithContentsOfFile/1 getByteArrayFromFile/1", RP],
    [cc.BezierBy, "create/2", RP], [cc.BezierTo, "create/2", RP],
    [cc.CardinalSplineBy, "create/2", RP], [cc.CardinalSplineTo, "create/2", RP],
    [cc.CatmullRomBy, "create/2", RP], [cc.CatmullRomTo, "create/2", RP],
    [cc.SpriteBatchNode.prototype, "setBlendFunc/2", RP], [cc.AtlasNode.prototype, "setBlendFunc/2", RP],
    [cc.ParticleBatchNode.prototype, "setBlendFunc/2", RP], [cc.LayerColor.prototype, "setBlendFunc/2", RP],
    [Object.getPrototypeOf(cc.ParticleSystem.prototype), "setBlendFunc/2", RP],
    [cc.Camera.prototype, "getCenter/0 getUp/0 getEye/0", RP],
    [cc.Action.prototype, "retain/0 release/0", RP],
    [cc.Animation.prototype, "retain/0 release/0", RP],
    [cc.SpriteFrame.prototype, "retain/0 release/0", RP],
    [cc.MenuItem.prototype, "setCallback/2", RP],
    [cc.Menu, "create/0", RP], [cc.MenuItem, "create/1", RP], [cc.MenuItemSprite, "create/1", RP],
    [cc.MenuItemImage, "create/1", RP], [cc.MenuItemLabel, "create/1", RP],
    [cc.MenuItemAtlasFont, "create/1", RP], [cc.MenuItemFont, "create/1", RP],
    [cc.MenuItemToggle, "_create/1", RP],
    [cc.Sequence, "create/0", RP], [cc.Spawn, "create/0", RP], [cc.Animation, "create/0", RP],
    [cc.LayerMultiplex, "create/0", RP],
    [cc, "registerTargettedDelegate/1 registerStandardDelegate/1 unregisterTouchDelegate/1", RP],
    [cc.CallFunc, "create/1", RP],
    [cc.GLProgram, "create/1 createWithString/1", RP],
    [cc, "glEnableVertexAttribs/1 pAdd/1 pDistanceSQ/1 pDistance/1 pSub/0 pNeg/0 pMult/0 pMidpoint/0 pDot/0 " +
        "pCross/0 pPerp/0 pRPerp/0 pProject/0 pRotate/0 pNormalize/0 pClamp/2 pLengthSQ/1 pLength/1", RP],
];
var replacing = [[cc.Action.prototype, "clone/0"], [cc.Animation.prototype, "clone/1"]];

test("the hand-written natives are defined where the registration puts them", function () {
    definitions.forEach(function (d) {
        d[1].split(" ").forEach(function (entry) {
            var name = entry.split("/")[0], length = Number(entry.split("/")[1]);
            var p = Object.getOwnPropertyDescriptor(d[0], name);
            assert(p && typeof p.value === "function", name);
            assert.equal(p.value.length, length, name + " length");
            assert.equal(p.configurable, false, name + " permanent");
            assert.equal(p.writable, d[2] !== RP, name + " writable");
            assert.equal(p.enumerable, d[2] === EP, name + " enumerable");
        });
    });
    // The replaced clones keep the enumerability of the table methods they replace.
    replacing.forEach(function (r) {
        var name = r[1].split("/")[0], p = Object.getOwnPropertyDescriptor(r[0], name);
        assert.equal(p.value.length, Number(r[1].split("/")[1]), r[1]);
        assert.deepEqual([p.enumerable, p.writable, p.configurable], [true, false, false]);
    });
    assert.equal(__getPlatform(), "mobile");
    assert.equal(garbageCollect, __jsc__.garbageCollect, "the host's own collection");
    assert.equal(garbageCollect(), undefined);
});

test("a plain node's init and enter methods do nothing; a subclass's own init reaches the engine", function () {
    var node = new cc.Node();
    node.setTag(5);
    assert.equal(node.init(), true);
    assert.equal(node.onEnter(), true);
    assert.equal(node.onExitTransitionDidStart(), true);
    assert.equal(node.isRunning(), false, "onEnter did not enter");
    assert.equal(node.getTag(), 5);
    node.setRunning();
    assert.equal(node.isRunning(), true, "setRunning enters");
    var rgba = new cc.NodeRGBA();
    rgba.setOpacity(7);
    assert.equal(rgba.init(), true);
    assert.equal(rgba.getOpacity(), 255, "NodeRGBA's own init ran");
    checkTable([
        [function () { cc.Node.prototype.setRunning.call({}); }, "Invalid Native Object.", []],
        [function () { cc.Node.prototype.retain.call(null); }, "Invalid Native Object.", []],
    ]);
});

test("__associateObjWithNative moves a native to another script object", function () {
    var b = new cc.Node();
    b.setTag(11);
    var a = {};
    __associateObjWithNative(a);           // one argument: nothing
    __associateObjWithNative(a, {});       // no native behind the second: nothing
    assert.equal(b.getTag(), 11);
    __associateObjWithNative(a, b);
    Object.setPrototypeOf(a, cc.Node.prototype);
    assert.equal(a.getTag(), 11, "the native is found from a");
    assert.throws(function () { b.getTag(); }, "Invalid Native Object");
    b = null;
    __testHost.shrinkingGC();
    assert.equal(a.getTag(), 11, "a stays paired through collections");
});

test("the Set prototype's constructor makes sets; the class object still refuses", function () {
    var Make = cc.Set.prototype.constructor;
    assert.notEqual(Make, cc.Set);
    assert.equal(Make.name, "constructor");
    assert.equal(Make.length, 0);
    assert.equal(Make.prototype, cc.Set.prototype);
    var set = new Make();
    assert(set instanceof cc.Set);
    assert.equal(set.count(), 0);
    set.addObject(new cc.Node());
    assert.equal(set.count(), 1);
    assert.throws(function () { new Make(1); }, "Error in js_tessera_CCSet_constructor");
    assert.throws(function () { new cc.Set(); }, "Set cannot be constructed");
    // Autoreleased: without an owner the set goes with the frame.
    __testHost.frames(1);
    assert.throws(function () { set.count(); }, "Invalid Native Object");
});

test("after __restartVM every class is registered again and the same script runs again", function () {
    assert.equal(playManualScene(), manualSceneResult);
    globalThis.beforeRestart = true;
    __testHost.continueAfterRestart("manual_after_restart.js");
    __restartVM();
});
