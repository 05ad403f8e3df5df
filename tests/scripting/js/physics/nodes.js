// cc.PhysicsSprite and cc.PhysicsDebugNode: their tables, bodies and spaces as cp handles, a
// sprite that reads and moves its body, and a screen where a sprite follows its falling body and
// the debug node draws the space.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object";
var v = function (x, y) { return {x: x, y: y}; };
var sheet = __testHost.fixture("../sprites/sheet0.png");  // red, green, blue, white quadrants
var RED = {x: 0, y: 0, width: 64, height: 64};

test("the classes extend cc.Sprite and cc.DrawNode", function () {
    assert.equal(Object.getPrototypeOf(cc.PhysicsSprite.prototype), cc.Sprite.prototype);
    assert.equal(Object.getPrototypeOf(cc.PhysicsDebugNode.prototype), cc.DrawNode.prototype);
    assert.deepEqual(Object.keys(cc.PhysicsSprite.prototype), ["getCPBody", "getIgnoreBodyRotation", "_setCPBody",
                                                               "setIgnoreBodyRotation"]);
    assert.deepEqual(Object.keys(cc.PhysicsSprite), ["create", "createWithSpriteFrame", "createWithSpriteFrameName"]);
    assert.equal(cc.PhysicsSprite.create.length, 2);
    assert.deepEqual(Object.keys(cc.PhysicsDebugNode.prototype), ["_setSpace", "getSpace"]);
    assert.deepEqual(Object.keys(cc.PhysicsDebugNode), ["_create"]);
    var sprite = new cc.PhysicsSprite();
    assert(sprite instanceof cc.Sprite);
    assert.equal(sprite.getCPBody(), null);
    assert.equal(sprite.getIgnoreBodyRotation(), false);
    assert.equal(new cc.PhysicsDebugNode().getSpace(), 0, "no space until one is set");
    assert.equal(cc.PhysicsSprite.create("absent.png"), null);
    var frame = cc.SpriteFrame.create(sheet, RED);
    assert(cc.PhysicsSprite.createWithSpriteFrame(frame) instanceof cc.PhysicsSprite);
    assert.equal(cc.PhysicsSprite.createWithSpriteFrameName("not in the cache"), null);
});

test("a sprite reads and moves its body; without one it is a plain sprite", function () {
    var body = new cp.Body(1, 1), sprite = cc.PhysicsSprite.create(sheet, RED);
    sprite.setPositionX(7);
    assert.equal(sprite.getPositionX(), 7, "no body: the node's own position");
    body.setPos(v(30, 40));
    sprite._setCPBody(body.getHandle());
    assert(sprite.getCPBody() === body && sprite.getCPBody() === body, "the body's own wrapper");
    assert.equal(sprite.getPositionX(), 30);
    assert.equal(sprite.getPositionY(), 40);
    sprite.setPositionY(50);
    assert.deepEqual(body.getPos(), v(7, 50), "the node's setter moves the body (x from the node)");
    sprite.setRotation(90);
    assert(Math.abs(body.getAngle() + Math.PI / 2) < 1e-6, "clockwise degrees to counter-clockwise radians");
    assert(Math.abs(sprite.getRotation() - 90) < 1e-4);
    sprite.setIgnoreBodyRotation(true);
    sprite.setRotation(30);
    assert.equal(sprite.getRotation(), 30);
    assert(Math.abs(body.getAngle() + Math.PI / 2) < 1e-6, "the body keeps its angle");
    checkTable([
        [function () { sprite._setCPBody(undefined); }, ERR, ["jsval_to_int32: " + ERR]],
        [function () { sprite._setCPBody(new cp.Space().getHandle()); }, ERR, ["jsval_to_opaque_pointer: " + ERR]],
        [function () { cc.PhysicsSprite.prototype.getCPBody.call(new cc.Sprite()); }, INVALID, []],
        [function () { cc.PhysicsSprite.create(5, null); }, ERR,
         ["jsval_to_ccrect: " + ERR, "JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static: " + ERR]],
    ]);
    // A body freed by its handle is let go by the sprites that showed it.
    var loose = cp.bodyNew(1, 1);
    sprite._setCPBody(loose);
    cp.bodyFree(loose);
    assert.equal(sprite.getCPBody(), null);
});

test("the debug node's space", function () {
    var space = new cp.Space(), node = cc.PhysicsDebugNode._create(space.getHandle());
    assert(node instanceof cc.PhysicsDebugNode);
    assert.equal(node.getSpace(), space.getHandle());
    var other = new cp.Space();
    node._setSpace(other.getHandle());
    assert.equal(node.getSpace(), other.getHandle());
    checkTable([
        [function () { node.getSpace(1); }, "Invalid number of arguments",
         ["JSB_CCPhysicsDebugNode_space: Invalid number of arguments"]],
        [function () { node._setSpace(); }, "Invalid number of arguments",
         ["JSB_CCPhysicsDebugNode_setSpace_: Invalid number of arguments"]],
        [function () { cc.PhysicsDebugNode._create(new cp.Body(1, 1).getHandle()); }, ERR,
         ["jsval_to_opaque_pointer: " + ERR, "JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static: " + ERR]],
    ]);
    other.destroy();
    assert.equal(node.getSpace(), 0, "a destroyed space is let go");
});

test("on screen: the sprite follows its falling body and the debug node draws the space", function () {
    var director = cc.Director.getInstance(), win = director.getWinSize();
    var pixel = function (frame, x, y) {
        var px = Math.floor(x * frame.width / win.width), py = frame.height - 1 - Math.floor(y * frame.height / win.height);
        var i = (py * frame.width + px) * 4;
        return [frame.data[i], frame.data[i + 1], frame.data[i + 2]];
    };
    var near = function (a, b) { return Math.abs(a[0] - b[0]) <= 12 && Math.abs(a[1] - b[1]) <= 12 && Math.abs(a[2] - b[2]) <= 12; };
    var grey = [90, 90, 90];
    var space = new cp.Space();
    space.setGravity(v(0, -400));
    var body = space.addBody(new cp.Body(1, Infinity));
    body.setPos(v(win.width / 4, win.height - 40));
    var sprite = cc.PhysicsSprite.create(sheet, RED);
    sprite._setCPBody(body.getHandle());
    var ball = space.addBody(new cp.Body(1, Infinity));
    ball.setPos(v(win.width * 3 / 4, win.height - 40));
    space.addShape(new cp.CircleShape(ball, 20, v(0, 0)));
    var scene = cc.Scene.create();
    scene.addChild(cc.LayerColor.create({r: grey[0], g: grey[1], b: grey[2], a: 255}), -1);
    scene.addChild(sprite);
    scene.addChild(cc.PhysicsDebugNode._create(space.getHandle()));
    var idle = new cc.PhysicsDebugNode();  // no space: not even what it was given draws
    idle.drawDot(v(20, 20), 10, {r: 1, g: 1, b: 1, a: 1});
    scene.addChild(idle);
    director.runWithScene(scene);
    __testHost.drawFrame(0);
    var before = __testHost.readFrame();
    assert(near(pixel(before, win.width / 4, win.height - 40), [255, 0, 0]), "the sprite at its body");
    assert(near(pixel(before, 20, 20), grey), "a debug node without a space draws nothing");
    var dot = pixel(before, win.width * 3 / 4, win.height - 40);
    assert(dot[0] > dot[1] + 60, "an awake circle is drawn red: " + dot);
    for (var i = 0; i < 60; i++) space.step(1 / 60);
    __testHost.drawFrame(1 / 60);
    var after = __testHost.readFrame();
    var y = body.getPos().y;
    assert(y < win.height - 100, "it fell");
    assert(near(pixel(after, win.width / 4, y), [255, 0, 0]), "the sprite where its body is now");
    assert(near(pixel(after, win.width / 4, win.height - 40), grey), "and no longer where it was");
    assert(pixel(after, win.width * 3 / 4, ball.getPos().y)[0] > 150, "the circle followed its body");
});
