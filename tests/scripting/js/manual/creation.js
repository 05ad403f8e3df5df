// The hand-written create functions: menus and menu items with their script callbacks, variadic
// sequences and spawns, call-function actions, curves from point arrays, animations and layer
// multiplexers; actions run on nodes under the frame clock (__testHost.drawFrame(s) steps exactly s).
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director.getInstance();
director.runWithScene(cc.Scene.create());
__testHost.drawFrame(0);  // from here on only the test's steps run the scheduler
var sheet = __testHost.fixture("../sprites/sheet0.png");  // 128 x 128 pixels
var digits = __testHost.fixture("../labels/digits.png");  // ten 16 x 24 cells, "0" first

function step(n) {
    for (var i = 0; i < n; i++) __testHost.drawFrame(0.25);
}
function near(actual, expected, what) {
    assert(Math.abs(actual - expected) < 1e-3, what + ": expected " + expected + ", got " + actual);
}
function runningNode() {
    var node = new cc.Node();
    node.retain();
    node.setRunning();
    return node;
}
function activated(item) {
    var heard = [];
    globalThis.heardBy = heard;
    item.activate();
    return heard;
}
var sprite = function () { return cc.Sprite.create(sheet); };
var label = function (text) { return cc.LabelTTF.create(text, "Arial", 24); };
var record = function (tag) {
    return function (sender) { globalThis.heardBy.push([tag, this, sender]); };
};

test("a variadic sequence with a call-function moves the node at the fixed times, then calls once", function () {
    var node = runningNode(), calls = [];
    var done = cc.CallFunc.create(function (target, data) {
        calls.push([target === node, data, arguments.length, this.mark]);
    }, {mark: "this"}, {n: 3});
    var plain = cc.CallFunc.create(function () { calls.push(["plain", arguments.length]); });
    node.runAction(cc.Sequence.create(cc.MoveBy.create(1, {x: 100, y: 0}), cc.MoveBy.create(0.5, {x: 0, y: 50}),
                                      done, plain));
    assert(done instanceof cc.CallFunc);
    var seen = [];
    for (var i = 0; i < 8; i++) {
        step(1);
        seen.push(Math.round(node.getPositionX()) + "," + Math.round(node.getPositionY()) + ":" + calls.length);
    }
    // The first step starts the sequence at time 0; each later one adds 0.25 s.
    assert.deepEqual(seen, ["0,0:0", "25,0:0", "50,0:0", "75,0:0", "100,0:0", "100,25:0", "100,50:2", "100,50:2"]);
    assert.deepEqual(calls[0], [true, {n: 3}, 2, "this"], "the node and the extra data, on the given this");
    assert.deepEqual(calls[1], ["plain", 1], "without extra data one argument");
    node.release();
});

test("a spawn runs its actions together; sequences and spawns take finite-time actions only", function () {
    var node = runningNode();
    node.runAction(cc.Spawn.create(cc.MoveTo.create(1, {x: 40, y: 0}), cc.RotateBy.create(0.5, 90)));
    step(3);
    near(node.getPositionX(), 20, "x at 0.5 s");
    near(node.getRotation(), 90, "rotation at 0.5 s");
    node.stopAllActions();
    var move = cc.MoveBy.create(1, {x: 1, y: 1});
    checkTable([
        [function () { cc.Sequence.create(); }, "wrong number of arguments", []],
        [function () { cc.Spawn.create(); }, "wrong number of arguments", []],
        [function () { cc.Sequence.create(move, cc.Speed.create(move, 2)); }, "Invalid Native Object", []],
        [function () { cc.Spawn.create(cc.Follow.create(node), move); }, "Invalid Native Object", []],
        [function () { cc.Sequence.create(move, {}); }, "Invalid Native Object", []],
    ]);
    assert(cc.Sequence.create(move) instanceof cc.FiniteTimeAction);
    node.release();
});

test("menus from any number of items; a plain object among them is refused", function () {
    assert.equal(cc.Menu.create().getChildrenCount(), 0);
    var items = [1, 2, 3].map(function (n) { return cc.MenuItemFont.create("Item " + n); });
    var menu = cc.Menu.create(items[0], items[1], items[2]);
    assert.equal(menu.getChildrenCount(), 3);
    checkTable([[function () { cc.Menu.create(items[0], {x: 1}); }, "Invalid Native Object", []]]);
    // Two rows (two items, then one): the first row's items share their height, the last is below.
    menu.alignItemsInColumns(2, 1);
    var p = items.map(function (i) { return i.getPosition(); });
    assert.equal(p[0].y, p[1].y);
    assert(p[0].x < p[1].x && p[2].y < p[0].y);
    near(p[2].x, 0, "the single item of its row is centred");
    // One column of all three: the same x, going down.
    menu.alignItemsInRows(3);
    p = items.map(function (i) { return i.getPosition(); });
    assert(p[0].x === p[1].x && p[1].x === p[2].x && p[0].y > p[1].y && p[1].y > p[2].y);
    checkTable([
        [function () { cc.Menu.prototype.alignItemsInColumns.call({}, 1); }, "Invalid Native Object", []],
        [function () { menu.alignItemsInColumns(NaN); }, "Error in js_tessera_CCMenu_alignItemsInColumns",
         ["jsvals_variadic_to_ccarray: Error processing arguments"]],
    ]);
});

test("menu items carry their script callback and this", function () {
    var self = {mark: "self"};
    var plain = cc.MenuItem.create(record("plain"), self, "third");  // three arguments: no this
    plain.setEnabled(true);
    var heard = activated(plain);
    assert.equal(heard.length, 1);
    assert.equal(heard[0][1], plain, "this is the item");
    assert.equal(heard[0][2], plain, "the item is the argument");

    var s = cc.MenuItemSprite.create(sprite(), sprite(), record("sprite"), self);
    assert.equal(s.getDisabledImage(), null, "a function third: no disabled sprite");
    heard = activated(s);
    assert.equal(heard[0][0], "sprite");
    assert.equal(heard[0][1], self);
    var withDisabled = cc.MenuItemSprite.create(sprite(), sprite(), sprite(), record("d"), self);
    assert(withDisabled.getDisabledImage() instanceof cc.Sprite);
    assert.equal(activated(withDisabled)[0][1], self);

    var image = cc.MenuItemImage.create(sheet, sheet, record("image"), self, "ignored");
    heard = activated(image);
    assert.equal(heard[0][0], "image");
    assert.equal(heard[0][1], image, "five arguments, the third no string: no this");
    assert(cc.MenuItemImage.create(sheet, sheet, sheet, record("i3"), self).getDisabledImage() instanceof cc.Sprite);

    var font = cc.MenuItemFont.create("Play", record("font"), self);
    assert.equal(activated(font)[0][1], self);
    font.setCallback(record("again"));
    heard = activated(font);
    assert.equal(heard[0][0], "again");
    assert.equal(heard[0][1], self, "a callback without this keeps the one before");

    var itemLabel = cc.MenuItemLabel.create(label("L"), record("label"));
    assert.equal(activated(itemLabel)[0][1], itemLabel);
    var atlas = cc.MenuItemAtlasFont.create("12", digits, 16, 24, 48 + 256, record("atlas"), self);
    assert(atlas instanceof cc.MenuItemAtlasFont, "the start character's low byte: '0'");
    assert.equal(activated(atlas)[0][1], self);
    assert.equal(cc.MenuItemAtlasFont.create("1", "no-such.png", 16, 24, 48), null);

    var toggle = cc.MenuItemToggle._create(cc.MenuItemFont.create("On"), cc.MenuItemFont.create("Off"));
    assert.equal(toggle.getSelectedIndex(), 0);
    toggle.setSelectedIndex(1);
    assert.equal(toggle.getSelectedItem().getLabel().getString(), "Off", "the second item was added");
});

test("the menu item creators' count and argument refusals", function () {
    var fn = function () {};
    checkTable([
        [function () { cc.MenuItem.create(); }, "wrong number of arguments", []],
        [function () { cc.MenuItemSprite.create(sprite()); },
         "Invalid number of arguments. Expecting: 2 <= args <= 5", []],
        [function () { cc.MenuItemSprite.create(sprite(), sprite(), sprite(), fn, {}, {}); },
         "Invalid number of arguments. Expecting: 2 <= args <= 5", []],
        [function () { cc.MenuItemSprite.create(sprite(), sprite(), null); }, "Invalid Native Object", []],
        [function () { cc.MenuItemSprite.create({}, sprite()); }, "Invalid Native Object", []],
        [function () { cc.MenuItemImage.create(sheet); }, "Invalid number of arguments. Expecting: 2 <= args <= 5", []],
        [function () { cc.MenuItemLabel.create(); }, "wrong number of arguments: 0, was expecting 1 or 2 or 3", []],
        [function () { cc.MenuItemFont.create("a", fn, {}, 4); },
         "wrong number of arguments: 4, was expecting 1 or 2 or 3", []],
        [function () { cc.MenuItemLabel.create({}); }, "Invalid Native Object", []],
        [function () { cc.MenuItemAtlasFont.create("1", digits, 16, 24); }, "wrong number of arguments", []],
        [function () { cc.MenuItemAtlasFont.create("1", digits, 16, NaN, 48); }, "Error processing arguments",
         ["jsval_to_int32: Error processing arguments",
          "js_tessera_CCMenuItemAtlasFont_create: Error processing arguments"]],
        [function () { cc.MenuItemToggle._create(); }, "wrong number of arguments", []],
        [function () { cc.MenuItemToggle._create(cc.MenuItemFont.create("a"), {}); }, "Invalid Native Object", []],
        [function () { cc.MenuItemFont.create("a").setCallback(); },
         "wrong number of arguments: 0, was expecting 1 or 2", []],
        [function () { cc.MenuItem.prototype.setCallback.call({}, fn); }, "Invalid Native Object", []],
        [function () { cc.CallFunc.create(); }, "Invalid number of arguments", []],
        [function () { cc.CallFunc.create(fn, {}, 1, 2); }, "Invalid number of arguments", []],
    ]);
});

test("a cardinal spline passes through its points at equal shares of its duration", function () {
    var node = runningNode();
    var points = [{x: 0, y: 0}, {x: 100, y: 0}, {x: 100, y: 100}, {x: 0, y: 100}];
    node.runAction(cc.CardinalSplineTo.create(3, points, 0));
    step(1);  // time 0
    [[4, 100, 0], [4, 100, 100], [4, 0, 100]].forEach(function (c, i) {
        step(c[0]);
        near(node.getPositionX(), c[1], "x at " + (i + 1) + " s");
        near(node.getPositionY(), c[2], "y at " + (i + 1) + " s");
    });
    node.stopAllActions();
    // No points: the node stays where it is.
    node.setPosition(7, 8);
    node.runAction(cc.CardinalSplineTo.create(1, [], 0));
    step(3);
    assert.deepEqual(node.getPosition(), {x: 7, y: 8});
    node.stopAllActions();
    node.runAction(cc.CatmullRomBy.create(1, [{x: 0, y: 0}, {x: 10, y: 10}]));
    step(5);
    near(node.getPositionX(), 17, "by: relative to the start");
    node.stopAllActions();
    node.release();
});

test("curve creators' counts and points", function () {
    var node = runningNode();
    node.runAction(cc.BezierTo.create(1, [{x: 10, y: 50}, {x: 90, y: 50}, {x: 100, y: 0}]));
    step(5);
    near(node.getPositionX(), 100, "the end position");
    node.stopAllActions();
    var two = [{x: 1, y: 1}, {x: 2, y: 2}];
    checkTable([
        [function () { cc.BezierBy.create(1); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { cc.BezierTo.create(1, two); }, "Error processing arguments",
         ["jsval_to_BezierConfig: Error processing arguments"]],
        [function () { cc.CatmullRomBy.create(1); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { cc.CatmullRomTo.create(1, 5); }, "Object must be an array",
         ["jsval_to_ccarray_of_CCPoint: Object must be an array", "js_CatmullRomActions_create: Error processing arguments"]],
        [function () { cc.CardinalSplineBy.create(1, two); }, "wrong number of arguments: 2, was expecting 3", []],
        [function () { cc.CardinalSplineTo.create(1, two, {valueOf: function () { throw new Error("t"); }}); }, "t",
         ["js_CardinalSplineActions_create: Error processing arguments"]],
    ]);
    node.release();
});

test("animations from sprite frames or animation frames, and layer multiplexers", function () {
    var frames = [cc.SpriteFrame.create(sheet, {x: 0, y: 0, width: 32, height: 32}),
                  cc.SpriteFrame.create(sheet, {x: 32, y: 0, width: 32, height: 32})];
    assert.equal(cc.Animation.create().getFrames().length, 0);
    assert.equal(cc.Animation.create(frames).getDelayPerUnit(), 0);
    var a = cc.Animation.create(frames, 0.5);
    assert.equal(a.getFrames().length, 2);
    assert.equal(a.getDuration(), 1);
    var b = cc.Animation.create(a.getFrames(), 0.25, 3);
    assert.equal(b.getLoops(), 3);
    assert.equal(b.getDuration(), 0.5);
    var copy = b.clone();
    assert(copy instanceof cc.Animation && copy !== b);
    assert.equal(copy.getLoops(), 3);
    var one = cc.Layer.create(), two = cc.Layer.create();
    var multiplex = cc.LayerMultiplex.create(one, two);
    assert(multiplex instanceof cc.LayerMultiplex);
    multiplex.switchTo(1);
    assert.equal(multiplex.getChildren()[0], two);
    checkTable([
        [function () { cc.Animation.create(frames, 1, 1, 1); }, "wrong number of arguments", []],
        [function () { cc.Animation.create(frames, {valueOf: function () { throw new Error("d"); }}); }, "d",
         ["js_tessera_CCAnimation_create: Error processing arguments"]],
        [function () { b.clone(1); }, "wrong number of arguments", []],
    ]);
});
