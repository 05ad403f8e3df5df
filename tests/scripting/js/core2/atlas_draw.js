// cc.AtlasNode, cc.LabelAtlas and cc.DrawNode: opacities through the 16-bit conversion, object
// arguments, the texture atlas no script can hold, the character-map label's overloads and the
// draw node's numbers.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
var digits = __testHost.fixture("../labels/digits.png");  // ten 16 x 24 cells, "0" first
var plist = __testHost.fixture("../labels/charmap/digits.plist");

test("an atlas node from a tile file, its opacity and quads", function () {
    var node = cc.AtlasNode.create(digits, 16, 24, 5);
    assert(node instanceof cc.AtlasNode);
    assert.equal(node.getQuadsToDraw(), 5);
    node.setQuadsToDraw(2);
    assert.equal(node.getQuadsToDraw(), 2);
    assert(node.getTexture() instanceof cc.Texture2D);
    assert.equal(node.getTextureAtlas(), null, "no script class for the atlas");
    [[300, 44], [-1, 255], [128, 128]].forEach(function (c) {
        node.setOpacity(c[0]);
        assert.equal(node.getOpacity(), c[1], String(c[0]));
    });
    node.setColor({r: 10, g: 20, b: 30});
    assert.deepEqual(node.getColor(), {r: 10, g: 20, b: 30});
    node.setOpacityModifyRGB(false);
    assert.equal(node.isOpacityModifyRGB(), false);
    assert.equal(cc.AtlasNode.create("absent.png", 16, 24, 5), null);
    var plain = new cc.AtlasNode();
    assert.equal(plain.getTexture(), null);
    assert.equal(plain.initWithTexture(node.getTexture(), 16, 24, 1), true);
    assert.equal(plain.getTexture(), node.getTexture());
    plain.draw();
    plain.updateAtlasValues();
});

test("the atlas node's refusals", function () {
    var node = cc.AtlasNode.create(digits, 16, 24, 5), texture = node.getTexture();
    checkTable([
        [function () { node.setTexture(null); }, ERR, ["js_tessera_AtlasNode_setTexture: " + ERR]],
        [function () { node.setTexture(Object.create(cc.Texture2D.prototype)); }, INVALID,
         ["js_tessera_AtlasNode_setTexture: " + INVALID]],
        [function () { node.setTexture(new cc.Node()); }, INVALID, ["js_tessera_AtlasNode_setTexture: " + INVALID]],
        // No script value is a texture atlas.
        [function () { node.setTextureAtlas(node); }, INVALID, ["js_tessera_AtlasNode_setTextureAtlas: " + INVALID]],
        [function () { node.setTextureAtlas(texture); }, INVALID,
         ["js_tessera_AtlasNode_setTextureAtlas: " + INVALID]],
        [function () { node.setTextureAtlas(5); }, ERR, ["js_tessera_AtlasNode_setTextureAtlas: " + ERR]],
        [function () { node.initWithTexture(null, 16, 24, 1); }, ERR, ["js_tessera_AtlasNode_initWithTexture: " + ERR]],
        [function () { cc.AtlasNode.create(digits, 16, 24); }, MISS, []],
        [function () { cc.AtlasNode.create(digits, 16, "wide", 5); }, ERR,
         ["jsval_to_uint32: " + ERR, "js_tessera_AtlasNode_create: " + ERR]],
        [function () { cc.AtlasNode.prototype.draw.call(new cc.Sprite()); }, INVALID,
         ["js_tessera_AtlasNode_draw: " + INVALID]],
    ]);
    assert.equal(node.getTexture(), texture, "the refused calls changed nothing");
});

test("character-map labels: both creates, the empty text, inherited methods", function () {
    var label = cc.LabelAtlas._create("907", digits, 16, 24, 48);
    assert(label instanceof cc.LabelAtlas && label instanceof cc.AtlasNode);
    assert.equal(label.getString(), "907");
    assert.deepEqual(label.getContentSize(), {width: 48, height: 24});
    assert.equal(label.getQuadsToDraw(), 3);
    label.setString("");
    assert.equal(label.getString(), null, "empty text is null");
    label.setOpacity(300);
    assert.equal(label.getOpacity(), 44, "AtlasNode's setOpacity");
    assert.equal(label.setOpacity, cc.AtlasNode.prototype.setOpacity);
    var fromPlist = cc.LabelAtlas._create("12", plist);
    assert.equal(fromPlist.getString(), "12");
    assert.equal(cc.LabelAtlas._create("1", "absent.plist"), null);
    var made = new cc.LabelAtlas();
    assert.equal(made.getString(), null);
    assert.equal(made.initWithString("55", digits, 16, 24, 48), true);
    assert.equal(made.getString(), "55");
    assert.equal(made.initWithString("5", plist), true);
});

test("initWithString tries the file form before the texture form", function () {
    var texture = cc.LabelAtlas._create("1", digits, 16, 24, 48).getTexture();
    var label = new cc.LabelAtlas();
    // The texture's string form names a file that does not exist.
    assert.equal(label.initWithString("1", texture, 16, 24, 48), false);
    // Only a texture whose string conversion throws reaches the texture form.
    texture.toString = function () { throw new Error("no text"); };
    assert.equal(label.initWithString("12", texture, 16, 24, 48), true);
    assert.equal(label.getString(), "12");
    var plain = {toString: function () { throw new Error("no text"); }};
    checkTable([
        // The file form's exception stays the message; the texture form still stops at the object.
        [function () { label.initWithString("1", plain, 16, 24, 48); }, "no text",
         ["jsval_to_std_string: " + ERR, "js_tessera_LabelAtlas_initWithString: " + INVALID]],
        [function () { label.initWithString("1", digits, 16, 24); }, MISS, []],
        [function () { label.initWithString("1", digits, "wide", 24, 48); }, MISS, ["jsval_to_uint32: " + ERR]],
        [function () { cc.LabelAtlas._create("1", digits, 16); }, MISS, []],
        [function () { cc.LabelAtlas._create("1", digits, "wide", 24, 48); }, MISS, ["jsval_to_uint32: " + ERR]],
    ]);
});

test("draw nodes: create, dots and segments, numbers that are not numbers", function () {
    var node = cc.DrawNode.create();
    assert(node instanceof cc.DrawNode && node instanceof cc.Node);
    var white = {r: 1, g: 1, b: 1, a: 1};
    node.drawDot({x: 10, y: 10}, 4, white);
    node.drawSegment({x: 0, y: 0}, {x: 20, y: 0}, 2, white);
    node.drawDot({x: 10, y: 10}, "wide", white);  // NaN reaches the engine
    node.draw();
    node.clear();
    var made = new cc.DrawNode();
    assert.equal(made.init(), true);
    checkTable([
        [function () { cc.DrawNode.create(1); }, MISS, []],
        [function () { node.drawDot({x: 1, y: 1}, 2); }, "wrong number of arguments: 2, was expecting 3", []],
        [function () { node.drawSegment({x: 1, y: 1}, null, 2, white); }, ERR,
         ["jsval_to_ccpoint: " + ERR, "js_tessera_DrawNode_drawSegment: " + ERR]],
        [function () { node.drawDot({x: 1, y: 1}, {valueOf: function () { throw new Error("boom"); }}, white); },
         "boom", ["js_tessera_DrawNode_drawDot: " + ERR]],
        [function () { node.drawDot({x: 1, y: 1}, 2, null); }, ERR,
         ["jsval_to_cccolor4f: " + ERR, "js_tessera_DrawNode_drawDot: " + ERR]],
    ]);
});
