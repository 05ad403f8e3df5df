// The "NodeRGBA" class: colour and opacity, and the Node methods through the prototype chain.

test("opacity keeps the low 8 bits of its 16-bit conversion", function () {
    var node = new cc.NodeRGBA();
    [[128, 128], [300, 44], [256, 0], [-1, 255], [255.9, 255]].forEach(function (c) {
        node.setOpacity(c[0]);
        assert.equal(node.getOpacity(), c[1], "setOpacity(" + c[0] + ")");
    });
    assert.throws(function () { node.setOpacity("abc"); }, "Error processing arguments");
    assert.throws(function () { node.setOpacity(); }, "wrong number of arguments: 0, was expecting 1");
});

test("colours travel as {r, g, b}", function () {
    var node = new cc.NodeRGBA();
    node.setColor({r: 255, g: 0, b: 0});
    assert.deepEqual(node.getColor(), {r: 255, g: 0, b: 0});
    node.updateDisplayedColor({r: 128, g: 128, b: 128});
    assert.deepEqual(node.getDisplayedColor(), {r: 128, g: 0, b: 0});
    assert.throws(function () { node.setColor(null); }, "Error processing arguments");
    assert.throws(function () { node.setColor(); }, "wrong number of arguments: 0, was expecting 1");
});

test("a new NodeRGBA, and init restoring it", function () {
    var node = new cc.NodeRGBA();
    assert.equal(node.getOpacity(), 255);
    assert.equal(node.getDisplayedOpacity(), 255);
    assert.deepEqual(node.getColor(), {r: 255, g: 255, b: 255});
    assert.equal(node.isCascadeColorEnabled(), false);
    assert.equal(node.isCascadeOpacityEnabled(), false);
    node.setOpacity(7);
    node.setColor({r: 1, g: 2, b: 3});
    node.setCascadeColorEnabled(true);
    node.setCascadeOpacityEnabled(1);
    assert.equal(node.isCascadeColorEnabled(), true);
    assert.equal(node.init(), true);
    assert.equal(node.getOpacity(), 255);
    assert.deepEqual(node.getColor(), {r: 255, g: 255, b: 255});
    assert.equal(node.isCascadeColorEnabled(), false);
    assert.equal(node.isCascadeOpacityEnabled(), false);
});

test("a plain NodeRGBA ignores setOpacityModifyRGB", function () {
    var node = new cc.NodeRGBA();
    node.setOpacityModifyRGB(true);
    assert.equal(node.isOpacityModifyRGB(), false);
});

test("Node methods work on a NodeRGBA through the prototype chain", function () {
    var node = new cc.NodeRGBA(), child = new cc.Node();
    assert.equal(Object.getPrototypeOf(cc.NodeRGBA.prototype), cc.Node.prototype);
    node.addChild(child, 1, 2);
    assert.equal(node.getChildByTag(2), child);
    node.setPositionX(3);
    assert.deepEqual(node.getPosition(), {x: 3, y: 0});
    assert(node instanceof cc.Node);
    assert.throws(function () { cc.NodeRGBA.prototype.getOpacity.call(new cc.Node()); },
                  "Invalid Native Object");
});

test("ctor binds a NodeRGBA to a script subclass", function () {
    function Tinted() { this.ctor(); }
    Tinted.prototype = Object.create(cc.NodeRGBA.prototype);
    var t = new Tinted();
    t.setOpacity(9);
    assert.equal(t.getOpacity(), 9);
    t.setTag(4);
    assert.equal(t.getTag(), 4);
});
