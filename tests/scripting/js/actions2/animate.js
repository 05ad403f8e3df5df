// Frame animations from scripts: a sprite shows each frame in turn and gets its own frame back;
// the accessor's overload form; objects made with new.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var sheet = __testHost.fixture("../sprites/sheet0.png");

test("a sprite shows each frame in turn, then its own again", function () {
    var own = cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 8, height: 8});
    var frames = [cc.SpriteFrame.create(sheet, {x: 64, y: 0, width: 8, height: 8}),
                  cc.SpriteFrame.create(sheet, {x: 0, y: 64, width: 8, height: 8})];
    var animation = new cc.Animation();
    animation.init();
    frames.forEach(function (f) { animation.addSpriteFrame(f); });
    animation.setDelayPerUnit(0.5);
    animation.setRestoreOriginalFrame(true);
    var sprite = cc.Sprite.createWithSpriteFrame(own);
    var animate = cc.Animate.create(animation);
    assert.equal(animate.getDuration(), 1);
    assert.equal(animate.getAnimation(), animation);
    animate.startWithTarget(sprite);
    animate.update(0.25);
    assert(sprite.isFrameDisplayed(frames[0]), "first frame");
    animate.update(0.75);
    assert(sprite.isFrameDisplayed(frames[1]), "second frame");
    animate.update(1);
    animate.stop();
    assert(sprite.isFrameDisplayed(own), "the sprite's own frame back");
    var back = animate.reverse();
    assert(back instanceof cc.Animate);
    back.startWithTarget(sprite);
    back.update(0.25);
    assert(sprite.isFrameDisplayed(frames[1]), "reversed: the last frame first");
});

test("made with new: no animation; the accessor's overload form; object arguments", function () {
    var animate = new cc.Animate();
    assert.equal(animate.getAnimation(), null);
    assert.equal(animate.clone(), null);
    checkTable([
        [function () { animate.getAnimation(1); }, "wrong number of arguments", []],
        [function () { animate.initWithAnimation(new cc.Node()); }, "Invalid Native Object",
            ["js_tessera_Animate_initWithAnimation: Invalid Native Object"]],
        [function () { cc.Animate.create(null); }, "Error processing arguments",
            ["js_tessera_Animate_create: Error processing arguments"]],
        [function () { cc.Animate.create(); }, "wrong number of arguments", []],
    ]);
});
