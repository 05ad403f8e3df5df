// "Sprite" and "SpriteBatchNode": creation arms, overloads, object arguments, the batch node's
// refusals of atlas operations the engine would not survive.
assert(__testHost.openView(), "a headless GL view");
var sheet = __testHost.fixture("../sprites/sheet0.png");  // 128 x 128 pixels
var scale = cc.Director.getInstance().getContentScaleFactor();

test("constructed sprites have no texture; create runs the engine's initialisations", function () {
    var s = new cc.Sprite();
    assert.equal(s.getTexture(), null);
    assert.throws(function () { new cc.Sprite(1); }, "wrong number of arguments: 1, was expecting 0");
    var plain = cc.Sprite.create();
    assert(plain instanceof cc.Sprite);
    assert.deepEqual(plain.getTextureRect(), {x: 0, y: 0, width: 0, height: 0});
    var file = cc.Sprite.create(sheet);
    assert.equal(file.getTexture().getPixelsWide(), 128);
    assert.deepEqual(file.getContentSize(), {width: 128 / scale, height: 128 / scale});
    var part = cc.Sprite.create(sheet, {x: 0, y: 0, width: 16, height: 8});
    assert.deepEqual(part.getTextureRect(), {x: 0, y: 0, width: 16, height: 8});
    assert.equal(part.getTexture(), file.getTexture(), "one texture per file, one script object");
    assert.equal(cc.Sprite.create("no-such.png"), null);
    assert.equal(cc.Sprite.create("#" + sheet), null, "a leading # names a file");
    [[sheet, null], [sheet, undefined], [sheet, {}, 1]].forEach(function (a) {
        assert.throws(function () { cc.Sprite.create.apply(null, a); }, "wrong number of arguments");
    });
});

test("creation from textures and frames", function () {
    var texture = cc.Sprite.create(sheet).getTexture();
    var s = cc.Sprite.createWithTexture(texture, {x: 0, y: 0, width: 10, height: 10});
    assert.equal(s.getTexture(), texture);
    assert(cc.Sprite.createWithTexture(texture) instanceof cc.Sprite);
    assert.throws(function () { cc.Sprite.createWithTexture(5); }, "wrong number of arguments");
    assert.throws(function () { cc.Sprite.createWithTexture(texture, null); }, "wrong number of arguments");
    assert.throws(function () { cc.Sprite.createWithTexture({}); }, "Invalid Native Object");
    assert.throws(function () { cc.Sprite.createWithTexture(s); }, "Invalid Native Object");
    var frame = cc.SpriteFrame.create(sheet, {x: 64, y: 0, width: 32, height: 32});
    var framed = cc.Sprite.createWithSpriteFrame(frame);
    assert.deepEqual(framed.getTextureRect(), {x: 64, y: 0, width: 32, height: 32});
    assert.equal(framed.isFrameDisplayed(frame), true);
    assert.throws(function () { cc.Sprite.createWithSpriteFrame(null); }, "Error processing arguments");
    assert.throws(function () { cc.Sprite.createWithSpriteFrame({}); }, "Invalid Native Object");
    assert.throws(function () { cc.Sprite.createWithSpriteFrame(); }, "wrong number of arguments");
    assert.equal(cc.Sprite.createWithSpriteFrameName("no such frame"), null);
    assert.throws(function () { cc.Sprite.createWithSpriteFrameName("a", "b"); }, "wrong number of arguments");
});

test("init and initWithTexture arms", function () {
    var s = new cc.Sprite();
    assert.equal(s.init(), true);
    assert.equal(s.init(sheet), true);
    assert.equal(s.getTexture().getPixelsWide(), 128);
    assert.equal(s.init(sheet, {x: 0, y: 0, width: 4, height: 4}), true);
    assert.deepEqual(s.getTextureRect(), {x: 0, y: 0, width: 4, height: 4});
    assert.throws(function () { s.init(sheet, {x: 0, y: 0, width: 4, height: 4}, 1); }, "wrong number of arguments");
    var t = new cc.Sprite();
    var texture = s.getTexture();
    assert.equal(t.initWithTexture(texture, {x: 0, y: 0, width: 8, height: 8}, true), true);
    assert.equal(t.isTextureRectRotated(), true);
    assert.throws(function () { t.initWithTexture(5); }, "wrong number of arguments");
    assert.throws(function () { t.initWithTexture({}, {x: 0, y: 0, width: 1, height: 1}); }, "Invalid Native Object");
    assert.throws(function () { t.setTextureRect({x: 0, y: 0, width: 1, height: 1}, true); },
                  "wrong number of arguments");
    t.setTextureRect({x: 0, y: 0, width: 2, height: 3}, false, {width: 2, height: 3});
    assert.deepEqual(t.getTextureRect(), {x: 0, y: 0, width: 2, height: 3});
});

test("sprite setters: opacity bytes, flips and children", function () {
    var s = cc.Sprite.create(sheet);
    s.setOpacity(256);
    assert.equal(s.getOpacity(), 0);
    s.setOpacity(255);
    assert.equal(s.getOpacity(), 255);
    s.setOpacity(300);
    assert.equal(s.getOpacity(), 44);
    s.setFlipX(true);
    assert.equal(s.isFlippedX(), true);
    assert.equal(s.isFlippedY(), false);
    assert.throws(function () { cc.Sprite.prototype.isFlippedX.call({}); }, "Invalid Native Object");
    var child = cc.Sprite.create(sheet);
    s.addChild(child, 3, 9);
    assert.equal(s.getChildByTag(9), child);
    assert.throws(function () { s.addChild(5); }, "wrong number of arguments");
    assert.throws(function () { s.addChild({}); }, "Invalid Native Object");
    assert.throws(function () { s.removeChild(child); }, "wrong number of arguments: 1, was expecting 2");
    s.removeChild(child, true);
    assert.equal(child.getParent(), null);
    assert.throws(function () { cc.Sprite.prototype.addChild.call(new cc.Node(), child); },
                  "Invalid Native Object");
    assert.equal(s.getBatchNode(), null);
    assert.throws(function () { s.setBatchNode(null); }, "Error processing arguments");
    assert.equal(s.getTextureAtlas(), null);
    // A texture atlas has no script class: every object is refused.
    assert.throws(function () { s.setTextureAtlas(cc.SpriteBatchNode.create(sheet)); }, "Invalid Native Object");
    assert.throws(function () { s.setTextureAtlas(null); }, "Error processing arguments");
    assert.throws(function () { s.setDisplayFrame(s); }, "Invalid Native Object");
    assert.equal(typeof s.removeAllChildrenWithCleanup, "function");
    assert.equal(s.removeAllChildren, cc.Node.prototype.removeAllChildren);
});

test("batch nodes: creation, capacity and their messages", function () {
    var b = cc.SpriteBatchNode.create(sheet);
    assert(b instanceof cc.SpriteBatchNode);
    assert(!(b instanceof cc.NodeRGBA));
    assert.equal(b.getTexture().getPixelsWide(), 128);
    assert.equal(cc.SpriteBatchNode.create("no-such.png"), null);
    assert.throws(function () { cc.SpriteBatchNode.create(sheet, 10, 1); }, "wrong number of arguments");
    assert.throws(function () { cc.SpriteBatchNode.create(sheet, "abc"); }, "Error processing arguments");
    var texture = b.getTexture();
    assert(cc.SpriteBatchNode.createWithTexture(texture, 4) instanceof cc.SpriteBatchNode);
    assert.throws(function () { cc.SpriteBatchNode.createWithTexture(null); }, "Error processing arguments");
    assert.throws(function () { cc.SpriteBatchNode.createWithTexture({}); }, "Invalid Native Object");
    var fresh = new cc.SpriteBatchNode();
    assert.deepEqual(fresh.getDescendants(), []);
    assert.equal(fresh.getTexture(), null);
    assert.throws(function () { fresh.init(sheet); }, "wrong number of arguments");
    assert.equal(fresh.init(), true);
    var t = new cc.SpriteBatchNode();
    assert.equal(t.initWithTexture(texture, 0), true);
    assert.equal(t.init(sheet, 5), true);
    assert.equal(t.getTexture(), texture);
});

test("batch nodes hold their sprites in the atlas order", function () {
    var b = cc.SpriteBatchNode.create(sheet);
    var one = cc.Sprite.createWithTexture(b.getTexture(), {x: 0, y: 0, width: 8, height: 8});
    var two = cc.Sprite.createWithTexture(b.getTexture(), {x: 8, y: 0, width: 8, height: 8});
    b.addChild(one);
    b.addChild(two, 1);
    assert.equal(one.getBatchNode(), b);
    var descendants = b.getDescendants();
    assert.equal(descendants.length, 2);
    assert.equal(descendants[0], one);
    assert.equal(descendants[1], two);
    assert.equal(b.atlasIndexForChild(two, 1), 1);
    assert.equal(b.highestAtlasIndexInChild(two), 1);
    assert.equal(b.lowestAtlasIndexInChild(one), 0);
    b.reorderBatch(true);
    b.sortAllChildren();
    assert.throws(function () { b.removeChild(one); }, "wrong number of arguments: 1, was expecting 2");
    b.removeChildAtIndex(0, true);
    assert.equal(b.getChildrenCount(), 1);
    assert.equal(one.getBatchNode(), null);
    b.increaseAtlasCapacity();
    b.removeChild(two, true);
    assert.deepEqual(b.getDescendants(), []);
});

test("atlas operations are refused before the engine is called", function () {
    var b = cc.SpriteBatchNode.create(sheet), other = cc.SpriteBatchNode.create(sheet);
    var fresh = new cc.SpriteBatchNode();
    var s = cc.Sprite.createWithTexture(b.getTexture(), {x: 0, y: 0, width: 8, height: 8});
    var theirs = cc.Sprite.createWithTexture(b.getTexture(), {x: 0, y: 0, width: 8, height: 8});
    other.addChild(theirs);
    var loose = cc.Sprite.create(sheet);
    var cases = [
        ["removeChildAtIndex past the children", function () { b.removeChildAtIndex(0, true); }],
        ["removeChildAtIndex on a fresh node", function () { fresh.removeChildAtIndex(0, false); }],
        ["appendChild on a fresh node", function () { fresh.appendChild(s); }],
        ["insertChild on a fresh node", function () { fresh.insertChild(s, 0); }],
        ["increaseAtlasCapacity on a fresh node", function () { fresh.increaseAtlasCapacity(); }],
        ["appendChild of another node's sprite", function () { b.appendChild(theirs); }],
        ["insertChild of another node's sprite", function () { b.insertChild(theirs, 0); }],
        ["removeSpriteFromAtlas of another node's sprite", function () { b.removeSpriteFromAtlas(theirs); }],
        ["atlasIndexForChild of a sprite outside", function () { b.atlasIndexForChild(loose, 0); }],
        ["lowestAtlasIndexInChild of a sprite outside", function () { b.lowestAtlasIndexInChild(loose); }],
        ["highestAtlasIndexInChild of another node's", function () { b.highestAtlasIndexInChild(theirs); }],
        ["rebuildIndexInOrder of a sprite outside", function () { b.rebuildIndexInOrder(loose, 0); }],
        ["setTextureAtlas of any object", function () { b.setTextureAtlas(other); }, "Invalid Native Object"],
        ["appendChild of a node", function () { b.appendChild(new cc.Node()); }, "Invalid Native Object"],
        ["appendChild of null", function () { b.appendChild(null); }],
    ];
    cases.forEach(function (c) { assert.throws(c[1], c[2] || "Error processing arguments", c[0]); });
    assert.equal(theirs.getBatchNode(), other);
    assert.equal(other.getDescendants().length, 1);
    assert.deepEqual(b.getDescendants(), []);
    // A sprite of no batch node may be appended, then answers as one of this node's.
    b.appendChild(s);
    assert.equal(s.getBatchNode(), b);
    assert.equal(b.lowestAtlasIndexInChild(s), 0);
    b.removeSpriteFromAtlas(s);
    assert.equal(s.getBatchNode(), null);
});
