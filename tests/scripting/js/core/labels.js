// "LabelTTF" and "LabelBMFont": creation arms, texture-update flags, font definitions, text
// results and the classes they extend.
assert(__testHost.openView(), "a headless GL view");
var fnt = __testHost.fixture("../labels/blocks.fnt");

test("LabelTTF.create arms and their misses", function () {
    var centred = cc.LabelTTF.create("Hello", "Arial", 20);
    assert(centred instanceof cc.LabelTTF && centred instanceof cc.Sprite);
    assert.equal(centred.getHorizontalAlignment(), 1);
    assert.equal(centred.getVerticalAlignment(), 0);
    assert.equal(centred.getString(), "Hello");
    assert.equal(centred.getFontName(), "Arial");
    assert.equal(centred.getFontSize(), 20);
    assert(centred.getTexture() instanceof cc.Texture2D);
    var boxed = cc.LabelTTF.create("Hi", "Arial", 20, {width: 100, height: 40}, 2, 1);
    assert.deepEqual(boxed.getDimensions(), {width: 100, height: 40});
    assert.equal(boxed.getHorizontalAlignment(), 2);
    assert.equal(boxed.getVerticalAlignment(), 1);
    var five = cc.LabelTTF.create("Hi", "Arial", 20, {width: 100, height: 40}, 0);
    assert.equal(five.getVerticalAlignment(), 0);
    assert(cc.LabelTTF.create() instanceof cc.LabelTTF);
    [["a"], ["a", "Arial"], ["a", "Arial", 12, {width: 1, height: 1}], ["a", "Arial", 12, null, 0],
     ["a", "Arial", 12, {width: 1, height: 1}, 0, 0, 0]].forEach(function (a) {
        assert.throws(function () { cc.LabelTTF.create.apply(null, a); }, "wrong number of arguments",
                      a.length + " arguments");
    });
});

test("initWithString aligns left with three arguments; init takes none", function () {
    var label = new cc.LabelTTF();
    assert.equal(label.initWithString("Left", "Arial", 16), true);
    assert.equal(label.getHorizontalAlignment(), 0);
    assert.throws(function () { label.initWithString("a", "Arial", 12, null, 0); }, "wrong number of arguments");
    assert.throws(function () { label.initWithString("a", "Arial"); }, "wrong number of arguments");
    assert.equal(label.init(), true);
    assert.equal(label.getFontName(), "Helvetica");
    assert.equal(label.getFontSize(), 12);
    assert.throws(function () { label.init("file.png"); }, "wrong number of arguments: 1, was expecting 0");
});

test("empty texts and font names come back as null; a constructed label does not fail", function () {
    var label = new cc.LabelTTF();
    assert.equal(label.getString(), null);
    assert.equal(label.getFontName(), null);
    label.setString("no font yet");
    label.setFontSize(14);
    label.setFontName("Arial");
    assert.equal(label.getString(), "no font yet");
    var created = cc.LabelTTF.create("", "Arial", 12);
    assert.equal(created.getString(), null);
});

test("setString: counts, conversions and a this without a native", function () {
    var label = cc.LabelTTF.create("a", "Arial", 12);
    label.setString(42);
    assert.equal(label.getString(), "42");
    assert.throws(function () { label.setString(); }, "wrong number of arguments: 0, was expecting 1");
    assert.throws(function () { label.setString("a", "b"); }, "wrong number of arguments: 2, was expecting 1");
    assert.throws(function () { cc.LabelTTF.prototype.setString.call({}, "x"); }, "Invalid Native Object");
    assert.throws(function () { cc.LabelTTF.prototype.setString.call(cc.Sprite.create(), "x"); },
                  "Invalid Native Object");
});

test("shadow, stroke and fill with and without the texture update", function () {
    var label = cc.LabelTTF.create("Shade", "Arial", 24);
    label.enableShadow({width: 2, height: -2}, 0.5, 1);
    var d = label.getTextDefinition();
    assert.equal(d.shadowEnabled, true);
    label.disableShadow(false);
    assert.equal(label.getTextDefinition().shadowEnabled, false);
    label.enableStroke({r: 255, g: 0, b: 0}, 2, false);
    d = label.getTextDefinition();
    assert.equal(d.strokeEnabled, true);
    assert.deepEqual(d.strokeColor, {r: 255, g: 0, b: 0});
    label.setFontFillColor({r: 1, g: 2, b: 3});
    assert.deepEqual(label.getTextDefinition().fontFillColor, {r: 1, g: 2, b: 3});
    label.disableStroke();
    assert.throws(function () { label.disableStroke(true, 1); }, "wrong number of arguments: 2, was expecting 0");
    assert.throws(function () { label.enableShadow({width: 1, height: 1}, 1); },
                  "wrong number of arguments: 2, was expecting 3");
    assert.throws(function () { label.enableStroke({r: 0, g: 0, b: 0}); },
                  "wrong number of arguments: 1, was expecting 2");
    assert.throws(function () { label.setFontFillColor(); }, "wrong number of arguments: 0, was expecting 1");
});

test("font definitions in and out", function () {
    var label = cc.LabelTTF.createWithFontDefinition("Def", {fontName: "Arial", fontSize: 18, fontAlignmentH: 2});
    assert(label instanceof cc.LabelTTF);
    assert.equal(label.getFontSize(), 18);
    assert.equal(label.getHorizontalAlignment(), 2);
    assert.throws(function () { cc.LabelTTF.createWithFontDefinition("x", null); }, "Not a valid JS object");
    assert.throws(function () { cc.LabelTTF.createWithFontDefinition("x"); }, "wrong number of arguments");
    label.setFontSize(12.5);
    var d = label.getTextDefinition();
    assert.equal(d.fontSize, 12, "a definition's size is whole");
    assert.equal(d.fontName, "Arial");
    label.setTextDefinition({fontName: "Arial", fontSize: 30, strokeEnabled: true});
    assert.equal(label.getFontSize(), 30);
    assert.equal(label.getTextDefinition().strokeEnabled, true);
    // The conversion's own report comes first and is what the script sees.
    assert.throws(function () { label.setTextDefinition(null); }, "Not a valid JS object");
    assert.throws(function () { label.setTextDefinition({fontFillColor: null}); }, "Error processing arguments");
    var other = new cc.LabelTTF();
    assert.equal(other.initWithStringAndTextDefinition("Text", {fontSize: 10}), true);
    assert.equal(other.getString(), "Text");
    assert.throws(function () { other.initWithStringAndTextDefinition("x"); },
                  "wrong number of arguments: 1, was expecting 2");
});

test("a TTF label inherits the sprite's colour and the node's geometry", function () {
    var label = cc.LabelTTF.create("a", "Arial", 12);
    assert.equal(label.setOpacity, cc.Sprite.prototype.setOpacity);
    assert.equal(label.setColor, cc.Sprite.prototype.setColor);
    assert.equal(label.setPositionX, cc.Node.prototype.setPositionX);
    label.setOpacity(300);
    assert.equal(label.getOpacity(), 44);
});

test("LabelBMFont.create arms; a font that does not load gives null", function () {
    var label = cc.LabelBMFont.create("AB", fnt);
    assert(label instanceof cc.LabelBMFont && label instanceof cc.SpriteBatchNode);
    assert.equal(label.getString(), "AB");
    assert.equal(label.getFntFile(), fnt);
    assert.equal(label.getChildrenCount(), 2);
    assert(cc.LabelBMFont.create("A", fnt, 100) instanceof cc.LabelBMFont);
    assert(cc.LabelBMFont.create("A", fnt, 100, 1) instanceof cc.LabelBMFont);
    assert(cc.LabelBMFont.create("A", fnt, 100, 2, {x: 0, y: 0}) instanceof cc.LabelBMFont);
    assert(cc.LabelBMFont.create() instanceof cc.LabelBMFont);
    assert.equal(cc.LabelBMFont.create("A", "no-such.fnt"), null);
    [["A"], ["A", fnt, 1, 1, {x: 0, y: 0}, 1], ["A", fnt, 1, 1, null]].forEach(function (a) {
        assert.throws(function () { cc.LabelBMFont.create.apply(null, a); }, "wrong number of arguments",
                      a.length + " arguments");
    });
    assert.throws(function () { cc.LabelBMFont.purgeCachedData(1); }, "wrong number of arguments");
    cc.LabelBMFont.purgeCachedData();
});

test("LabelBMFont initWithString takes two to five arguments", function () {
    var label = new cc.LabelBMFont();
    assert.equal(label.getString(), null);
    assert.equal(label.getFntFile(), null);
    assert.throws(function () { label.initWithString("A"); }, "wrong number of arguments: 1, was expecting 2");
    assert.throws(function () { label.initWithString("A", fnt, -1, 0, {x: 0, y: 0}, 1); },
                  "wrong number of arguments: 6, was expecting 2");
    assert.throws(function () { label.initWithString("A", fnt, -1, "left"); }, "Error processing arguments");
    assert.equal(label.initWithString("ABC", fnt), true);
    assert.equal(label.getChildrenCount(), 3);
    assert.equal(label.initWithString("AB", fnt, 200, 1, {x: 1, y: 1}), true);
});

test("LabelBMFont setString with and without the re-layout", function () {
    var label = cc.LabelBMFont.create("AB", fnt);
    label.setString("ABA", false);
    assert.equal(label.getString(), "AB", "not remembered without the re-layout");
    label.setString("BA");
    assert.equal(label.getString(), "BA");
    label.setCString("A");
    assert.equal(label.getString(), "A");
    assert.throws(function () { label.setString("A", true, 1); }, "wrong number of arguments");
    assert.throws(function () { label.setString(); }, "wrong number of arguments");
    label.setString("");
    assert.equal(label.getString(), null);
});

test("LabelBMFont colour, opacity and cascades of its own", function () {
    var label = cc.LabelBMFont.create("A", fnt);
    label.setOpacity(256);
    assert.equal(label.getOpacity(), 0);
    label.setOpacity(300);
    assert.equal(label.getOpacity(), 44);
    label.setColor({r: 10, g: 20, b: 30});
    assert.deepEqual(label.getColor(), {r: 10, g: 20, b: 30});
    label.setCascadeOpacityEnabled(true);
    assert.equal(label.isCascadeOpacityEnabled(), false);
    assert.equal(label.isCascadeColorEnabled(), false);
    label.setWidth(50);
    label.setAlignment(2);
    label.setLineBreakWithoutSpace(true);
    label.setScale(2);
    label.setAnchorPoint({x: 0, y: 0});
    assert.deepEqual(label.getAnchorPoint(), {x: 0, y: 0});
    assert.equal(label.addChild, cc.SpriteBatchNode.prototype.addChild);
    assert.equal(label.removeChild, cc.SpriteBatchNode.prototype.removeChild);
    assert(!(label instanceof cc.NodeRGBA));
    // A font file that does not load: the label does not fail.
    label.setFntFile("no-such.fnt");
    label.setString("AB");
});
