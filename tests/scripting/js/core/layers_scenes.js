// "Layer", "LayerRGBA", "LayerColor", "LayerGradient", "LayerMultiplex" and "Scene", and the
// director running scripted scenes.
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director.getInstance();
var win = director.getWinSize();

test("a constructed layer keeps the engine's settings; create and the constructor count", function () {
    var layer = new cc.Layer();
    assert.equal(layer.isTouchEnabled(), false);
    assert.equal(layer.getTouchMode(), 0);
    assert.equal(layer.getTouchPriority(), 0);
    assert.equal(layer.isSwallowsTouches(), true);
    assert.equal(layer.isKeypadEnabled(), false);
    assert.equal(layer.isAccelerometerEnabled(), false);
    assert.equal(layer.isKeyboardEnabled(), false);
    assert.throws(function () { new cc.Layer(1); }, "wrong number of arguments: 1, was expecting 0");
    assert.throws(function () { cc.Layer.create(1); }, "wrong number of arguments");
    var made = cc.Layer.create();
    assert(made instanceof cc.Layer);
    assert.deepEqual(made.getContentSize(), win);
    assert.equal(layer.init(), true, "the layer's own init, not the node's");
    assert.deepEqual(layer.getContentSize(), win);
});

test("layer settings: truth values and integer conversions", function () {
    var layer = cc.Layer.create();
    layer.setTouchEnabled("no");
    assert.equal(layer.isTouchEnabled(), true, "a non-empty string is true");
    layer.setTouchEnabled(0);
    assert.equal(layer.isTouchEnabled(), false);
    assert.throws(function () { layer.setTouchEnabled(); }, "wrong number of arguments: 0, was expecting 1");
    layer.setTouchPriority(-128.7);
    assert.equal(layer.getTouchPriority(), -128);
    assert.throws(function () { layer.setTouchPriority("abc"); }, "Error processing arguments");
    layer.setTouchMode(1);
    assert.equal(layer.getTouchMode(), 1);
    layer.setSwallowsTouches(false);
    assert.equal(layer.isSwallowsTouches(), false);
    layer.setKeypadEnabled(true);
    assert.equal(layer.isKeypadEnabled(), true);
    layer.setKeyboardEnabled(true);
    assert.equal(layer.isKeyboardEnabled(), true);
    layer.setAccelerometerEnabled(true);
    assert.equal(layer.isAccelerometerEnabled(), true);
    layer.setAccelerometerInterval(1 / 60);
    layer.setKeypadEnabled(false);
    layer.setKeyboardEnabled(false);
    layer.setAccelerometerEnabled(false);
});

test("touch methods: object arguments and what reaches the script callbacks", function () {
    var layer = cc.Layer.create(), touch = new cc.Touch(), event = new cc.Node();
    var seen = [];
    layer.onTouchBegan = function (t) { seen.push("began " + (t === touch)); return true; };
    layer.onTouchEnded = function () { seen.push("ended"); };
    touch.setTouchInfo(1, 10, 20);
    assert.equal(layer.ccTouchBegan(touch, event), true);
    // A delivered touch leaves the script side with its delivery.
    assert.throws(function () { touch.getId(); }, "Invalid Native Object");
    layer.ccTouchEnded(new cc.Touch(), event);
    assert.deepEqual(seen, ["began true", "ended"]);
    touch = new cc.Touch();
    var cases = [
        [function () { layer.ccTouchBegan(touch, null); }, "Error processing arguments"],
        [function () { layer.ccTouchBegan(5, event); }, "Error processing arguments"],
        [function () { layer.ccTouchBegan({}, event); }, "Invalid Native Object"],
        [function () { layer.ccTouchBegan({}, null); }, "Invalid Native Object"],
        [function () { layer.ccTouchBegan(event, event); }, "Invalid Native Object"],
        [function () { layer.ccTouchesBegan(touch, event); }, "Invalid Native Object"],
        [function () { layer.ccTouchMoved(touch); }, "wrong number of arguments: 1, was expecting 2"],
    ];
    cases.forEach(function (c, i) { assert.throws(c[0], c[1], "case " + i); });
    var touches = cc.Set.create();
    touches.addObject(new cc.Touch());
    layer.onTouchesBegan = function (list) { seen.push("touches " + list.length); };
    layer.ccTouchesBegan(touches, event);
    assert.equal(seen[2], "touches 1");
});

test("LayerRGBA has its own colour methods, inherits the layer's and none of NodeRGBA", function () {
    var layer = new cc.LayerRGBA();
    assert.equal(layer.getOpacity(), 255);
    assert.deepEqual(layer.getColor(), {r: 255, g: 255, b: 255});
    layer.setOpacityModifyRGB(true);
    assert.equal(layer.isOpacityModifyRGB(), false);
    layer.setOpacity(256);
    assert.equal(layer.getOpacity(), 0);
    layer.setOpacity(255);
    assert.equal(layer.getOpacity(), 255);
    layer.setColor({r: 1, g: 2, b: 3});
    assert.deepEqual(layer.getColor(), {r: 1, g: 2, b: 3});
    assert.equal(layer.isCascadeOpacityEnabled(), false);
    assert(!(layer instanceof cc.NodeRGBA));
    assert.equal(layer.setTouchEnabled, cc.Layer.prototype.setTouchEnabled);
    assert.equal(layer.setPositionX, cc.Node.prototype.setPositionX);
    assert(cc.LayerRGBA.create() instanceof cc.LayerRGBA);
    assert.throws(function () { cc.LayerRGBA.prototype.getOpacity.call(new cc.NodeRGBA()); },
                  "Invalid Native Object");
});

test("LayerColor: creation by colour and size, init arms, opacity", function () {
    assert.throws(function () { new cc.LayerColor(1); }, "wrong number of arguments: 1, was expecting 0");
    assert.throws(function () { cc.LayerColor.create({r: 1, g: 2, b: 3, a: 4}, 5); }, "wrong number of arguments");
    var full = cc.LayerColor.create({r: 10, g: 20, b: 30, a: 40});
    assert(full instanceof cc.LayerColor);
    assert.deepEqual(full.getContentSize(), win);
    assert.deepEqual(full.getColor(), {r: 10, g: 20, b: 30});
    assert.equal(full.getOpacity(), 40);
    var sized = cc.LayerColor.create({r: 0, g: 0, b: 0, a: 255}, 100, 50);
    assert.deepEqual(sized.getContentSize(), {width: 100, height: 50});
    sized.changeWidthAndHeight(30, 40);
    assert.deepEqual(sized.getContentSize(), {width: 30, height: 40});
    sized.changeWidth(7);
    sized.changeHeight(8);
    assert.deepEqual(sized.getContentSize(), {width: 7, height: 8});
    sized.setOpacity(256);
    assert.equal(sized.getOpacity(), 0);
    var layer = new cc.LayerColor();
    assert.equal(layer.init(), true);
    assert.deepEqual(layer.getContentSize(), win);
    assert.throws(function () { layer.init({r: 1, g: 1, b: 1, a: 1}, 2); }, "wrong number of arguments");
    assert.throws(function () { layer.init(null); }, "wrong number of arguments");
    assert.equal(layer.init({r: 1, g: 1, b: 1, a: 1}, 9, 9), true);
    assert.deepEqual(layer.getContentSize(), {width: 9, height: 9});
});

test("LayerGradient: placeholder constructor, vector, colours and opacities", function () {
    var g = new cc.LayerGradient(1, 2, 3);
    assert(g instanceof cc.LayerColor);
    assert.equal(g.init({r: 255, g: 0, b: 0, a: 255}, {r: 0, g: 0, b: 255, a: 128}), true);
    assert.deepEqual(g.getVector(), {x: 0, y: -1});
    assert.equal(g.getEndOpacity(), 128);
    assert.deepEqual(g.getEndColor(), {r: 0, g: 0, b: 255});
    assert.throws(function () { g.init({r: 0, g: 0, b: 0, a: 0}); }, "wrong number of arguments");
    g.setStartOpacity(300);
    assert.equal(g.getStartOpacity(), 44);
    g.setColor({r: 5, g: 6, b: 7});
    assert.deepEqual(g.getStartColor(), {r: 5, g: 6, b: 7});
    g.setStartColor({r: 8, g: 9, b: 10});
    assert.deepEqual(g.getColor(), {r: 8, g: 9, b: 10});
    g.setVector({x: 1, y: 0});
    assert.deepEqual(g.getVector(), {x: 1, y: 0});
    g.setCompressedInterpolation("");
    assert.equal(g.isCompressedInterpolation(), false);
    var made = cc.LayerGradient.create({r: 0, g: 0, b: 0, a: 255}, {r: 255, g: 255, b: 255, a: 255}, {x: 0, y: 1});
    assert(made instanceof cc.LayerGradient);
    assert.deepEqual(made.getVector(), {x: 0, y: 1});
    assert.throws(function () { cc.LayerGradient.create({r: 0, g: 0, b: 0, a: 255}); }, "wrong number of arguments");
    assert(cc.LayerGradient.create() instanceof cc.LayerGradient);
});

test("LayerMultiplex refuses what its layers array cannot answer", function () {
    var m = new cc.LayerMultiplex(), a = cc.Layer.create(), b = cc.LayerColor.create();
    // No layers array before initWithArray.
    [function () { m.addLayer(a); }, function () { m.switchTo(0); }, function () { m.switchToAndReleaseMe(0); }]
        .forEach(function (f, i) { assert.throws(f, "Error processing arguments", "case " + i); });
    assert.equal(m.initWithArray([]), false);
    assert.equal(m.initWithArray([a, b]), true);
    assert.equal(m.getChildrenCount(), 1);
    assert.equal(m.getChildren()[0], a);
    m.switchTo(1);
    assert.equal(m.getChildren()[0], b);
    assert.throws(function () { m.switchTo(2); }, "Error processing arguments");
    assert.throws(function () { m.switchToAndReleaseMe(9); }, "Error processing arguments");
    assert.throws(function () { m.addLayer(null); }, "Error processing arguments");
    assert.throws(function () { m.addLayer({}); }, "Invalid Native Object");
    assert.throws(function () { m.addLayer(new cc.Node()); }, "Invalid Native Object");
    var c = cc.Layer.create();
    m.addLayer(c);
    m.switchToAndReleaseMe(2);
    assert.equal(m.getChildren()[0], c);
    // The released place holds no layer any more: the engine declines it.
    m.switchTo(1);
    assert.equal(m.getChildren()[0], c);
    assert(!(m instanceof cc.LayerRGBA));
});

test("scenes take the window size; the director switches them in at the next frame", function () {
    assert.throws(function () { cc.Scene.create(1); }, "wrong number of arguments");
    var scene = new cc.Scene();
    assert.equal(scene.init(), true);
    assert.deepEqual(scene.getContentSize(), win);
    assert.throws(function () { director.runWithScene(null); }, "Error processing arguments");
    assert.throws(function () { director.runWithScene(new cc.Node()); }, "Invalid Native Object");
    var first = director.getRunningScene();
    var next = cc.Scene.create();
    if (first === null) {
        director.runWithScene(next);
    } else {
        director.replaceScene(next);
    }
    assert.equal(director.getRunningScene(), first, "not before the next frame");
    director.drawScene();
    assert.equal(director.getRunningScene(), next);
    var pushed = cc.Scene.create();
    director.pushScene(pushed);
    director.drawScene();
    assert.equal(director.getRunningScene(), pushed);
    director.popScene();
    director.drawScene();
    assert.equal(director.getRunningScene(), next);
    assert(director.getTotalFrames() >= 3);
});
