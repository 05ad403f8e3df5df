// Menu items and menus: constructed objects, the init methods that take a script callback and what
// their callbacks see, the font defaults, the toggle's guards, the menu's forms and refusals, and
// a menu of a label item, an image item and a toggle driven by touches through the dispatcher.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var sheet = __testHost.fixture("../sprites/sheet0.png");  // 128 x 128 pixels
var scale = cc.Director.getInstance().getContentScaleFactor();
var label = function (text) { return cc.LabelTTF.create(text, "Arial", 24); };
var report = function (name, message) { return ["js_tessera_" + name + ": " + message]; };
var processing = function (name) { return report(name, "Error processing arguments"); };
var invalid = function (name) { return report(name, "Invalid Native Object"); };

test("items made by new have nothing until an init method runs; a plain item stays disabled", function () {
    var plain = new cc.MenuItem();
    assert.equal(plain.isEnabled(), false);
    assert.equal(plain.isSelected(), false);
    assert.deepEqual(plain.rect(), {x: 0, y: 0, width: 0, height: 0});
    plain.activate();  // nothing to run, nothing to fail
    plain.setEnabled(true);
    assert.equal(plain.isEnabled(), true);
    assert.equal(new cc.MenuItemLabel().getLabel(), null);
    var sprite = new cc.MenuItemSprite();
    [sprite.getNormalImage(), sprite.getSelectedImage(), sprite.getDisabledImage()].forEach(function (v) {
        assert.equal(v, null);
    });
    var image = new cc.MenuItemImage();
    assert.equal(image.init(), true);
    assert.equal(image.getNormalImage(), null);
    assert.equal(image.isEnabled(), true);
    checkTable([
        [function () { new cc.MenuItemToggle(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { new cc.MenuItem().rect(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.MenuItem.prototype.activate.call({}); }, "Invalid Native Object", invalid("MenuItem_activate")],
        [function () { cc.MenuItemLabel.prototype.getLabel.call(new cc.MenuItem()); }, "Invalid Native Object",
         invalid("MenuItemLabel_getLabel")],
    ]);
});

test("an init callback runs on activation with the item as this and as argument", function () {
    var item = new cc.MenuItemFont(), seen = [];
    assert.equal(item.initWithString("Start", function (sender) { seen.push([this, sender]); }), true);
    item.activate();
    assert.equal(seen.length, 1);
    assert.equal(seen[0][0], item);
    assert.equal(seen[0][1], item);
    // A second init replaces the callback; a disabled item runs none.
    var label = new cc.MenuItemLabel(), calls = [];
    label.initWithLabel(cc.LabelTTF.create("A", "Arial", 20), function () { calls.push("first"); });
    label.initWithLabel(cc.LabelTTF.create("B", "Arial", 20), function () { calls.push("second"); });
    label.activate();
    label.setEnabled(false);
    label.activate();
    assert.deepEqual(calls, ["second"]);
    // MenuItemImage's init drops the callback it had.
    var image = new cc.MenuItemImage(), ran = 0;
    assert.equal(image.initWithNormalImage(sheet, sheet, sheet, function () { ran++; }), true);
    assert.equal(image.getNormalImage().getContentSize().width, 128 / scale);
    image.activate();
    image.init();
    image.activate();
    assert.equal(ran, 1);
});

test("a callback that is no function, or that throws, is reported and the activation goes on", function () {
    var item = new cc.MenuItemLabel();
    assert.equal(item.initWithLabel(label("42"), 42), true);
    var got = outcome(function () { item.activate(); });
    assert.equal(got.message, "", "activate itself succeeds");
    assert.equal(got.reports.length, 1);
    assert(/TypeError: 42 is not a function$/.test(got.reports[0]), got.reports[0]);
    item.initWithLabel(label("boom"), function () { throw new Error("boom"); });
    got = outcome(function () { item.activate(); item.activate(); });
    assert.equal(got.message, "");
    assert.equal(got.reports.length, 2, "each activation reports once");
    assert(/Error: boom$/.test(got.reports[1]), got.reports[1]);
});

test("the init methods check this, the count and the arguments before the engine", function () {
    var item = new cc.MenuItemLabel(), calls = 0;
    var shown = label("kept");
    item.initWithLabel(shown, function () { calls++; });
    var sprite = new cc.MenuItemSprite(), n = cc.Sprite.create(sheet);
    checkTable([
        [function () { item.initWithLabel(null, function () {}); }, "Error processing arguments",
         processing("MenuItemLabel_initWithLabel")],
        [function () { item.initWithLabel({}, function () {}); }, "Invalid Native Object",
         invalid("MenuItemLabel_initWithLabel")],
        [function () { item.initWithLabel(shown); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { cc.MenuItemLabel.prototype.initWithLabel.call({}, shown, 1); }, "Invalid Native Object",
         invalid("MenuItemLabel_initWithLabel")],
        [function () { sprite.initWithNormalSprite(n, n, null, function () {}); }, "Error processing arguments",
         processing("MenuItemSprite_initWithNormalSprite")],
        [function () { new cc.MenuItemAtlasFont().initWithString("1", "digits.png", 16, 24, 48); },
         "wrong number of arguments: 5, was expecting 6", []],
        [function () { new cc.MenuItemAtlasFont().initWithString("1", "digits.png", 16, NaN, 48, 1); },
         "Error processing arguments",
         ["jsval_to_int32: Error processing arguments", "js_tessera_MenuItemAtlasFont_initWithString: " +
          "Error processing arguments"]],
        [function () { new cc.MenuItemImage().setNormalSpriteFrame(null); }, "Error processing arguments",
         processing("MenuItemImage_setNormalSpriteFrame")],
    ]);
    assert.equal(item.getLabel(), shown, "a refused init keeps the label");
    item.activate();
    assert.equal(calls, 1, "and the callback");
    // The start character keeps its low 8 bits: 302 is "." (46).
    assert.equal(new cc.MenuItemAtlasFont().initWithString("12", "../labels/digits.png", 16, 24, 302, null), true);
});

test("font items: the static defaults and each item's own font", function () {
    assert.equal(cc.MenuItemFont.getFontName(), "Marker Felt");
    assert.equal(cc.MenuItemFont.getFontSize(), 32);
    var before = new cc.MenuItemFont();
    before.initWithString("Before", null);
    cc.MenuItemFont.setFontSize(40);
    var after = new cc.MenuItemFont();
    after.initWithString("After", null);
    assert.equal(before.getFontSize(), 32, "the default reaches only later items");
    assert.equal(after.getFontSize(), 40);
    var height = before.getContentSize().height;
    before.setFontSize(64);
    assert.equal(before.getFontSize(), 64);
    assert(before.getContentSize().height > height, "the label is rebuilt at once");
    assert.equal(cc.MenuItemFont.getFontSize(), 40, "the instance method leaves the default");
    before.setFontName("DejaVu Sans");
    assert.equal(before.getFontName(), "DejaVu Sans");
    assert.equal(cc.MenuItemFont.getFontName(), "Marker Felt");
    cc.MenuItemFont.setFontSize(32);
    checkTable([
        [function () { cc.MenuItemFont.getFontSize(1); }, "wrong number of arguments", []],
        [function () { cc.MenuItemFont.setFontName(); }, "wrong number of arguments", []],
        [function () { before.getFontSize(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.MenuItemFont.setFontSize(NaN); }, "Error processing arguments",
         ["jsval_to_uint32: Error processing arguments", "js_tessera_MenuItemFont_setFontSize: Error processing arguments"]],
        [function () { before.setFontSize(NaN); }, "Error processing arguments",
         ["jsval_to_uint32: Error processing arguments", "js_tessera_MenuItemFont_setFontSizeObj: " +
          "Error processing arguments"]],
        [function () { cc.MenuItemFont.prototype.getFontName.call(new cc.MenuItemLabel()); }, "Invalid Native Object",
         invalid("MenuItemFont_getFontNameObj")],
    ]);
});

test("sprite items keep one node per look", function () {
    var item = new cc.MenuItemSprite();
    var normal = cc.Sprite.create(sheet), selected = cc.Sprite.create(sheet);
    assert.equal(item.initWithNormalSprite(normal, selected, cc.Sprite.create(sheet), null), true);
    item.setSelectedImage(normal);
    item.setDisabledImage(normal);
    assert.equal(item.getSelectedImage(), selected, "the normal image is not taken twice");
    assert.notEqual(item.getDisabledImage(), normal);
    assert.equal(item.getChildrenCount(), 3);
});

test("toggles: the index stays inside the sub-items and activation moves to the next", function () {
    var a = new cc.MenuItemFont(), b = new cc.MenuItemFont(), c = new cc.MenuItemFont();
    [a, b, c].forEach(function (i, k) { i.initWithString("item" + k, null); });
    var fresh = new cc.MenuItemToggle();
    assert.equal(fresh.getSelectedItem(), null, "no sub-items");
    assert.equal(fresh.getSelectedIndex(), 4294967295);
    fresh.setEnabled(true);
    fresh.activate();
    fresh.setSelectedIndex(0);
    assert.equal(fresh.getSelectedItem(), null);
    fresh.addSubItem(a);  // a toggle made by new takes sub-items too
    fresh.setSelectedIndex(0);
    assert.equal(fresh.getSelectedItem(), a);

    var toggle = new cc.MenuItemToggle();
    assert.equal(toggle.initWithItem(a), true);
    toggle.addSubItem(b);
    toggle.addSubItem(c);
    assert.equal(toggle.getSelectedItem(), a);
    toggle.setSelectedIndex(3);  // past the sub-items: kept
    assert.equal(toggle.getSelectedIndex(), 0);
    toggle.activate();
    toggle.activate();
    assert.equal(toggle.getSelectedIndex(), 2);
    assert.equal(toggle.getSelectedItem(), c);
    toggle.activate();
    assert.equal(toggle.getSelectedIndex(), 0, "it wraps round");
    toggle.setSelectedIndex(1);
    // A shorter list changes neither the index nor the shown item; until the next activation the
    // last sub-item stands for the index past it, and the activation brings the index back.
    var called = 0;
    toggle.setCallback(function () { ++called; });
    toggle.setSubItems([a]);
    assert.equal(toggle.getSelectedIndex(), 1);
    assert.equal(toggle.getChildByTag(0xC0C05001 | 0), b);
    assert.equal(toggle.getSelectedItem(), a);
    toggle.activate();
    assert.equal(toggle.getSelectedIndex(), 0);
    assert.equal(toggle.getSelectedItem(), a);
    assert.equal(called, 1, "and calls back");
    toggle.setSubItems([a, b, c]);
    toggle.setSelectedIndex(2);
    toggle.setSubItems([a, b]);
    toggle.activate();
    assert.equal(toggle.getSelectedIndex(), 1, "index plus one modulo the count");
    toggle.setSubItems([a]);
    toggle.setSelectedIndex(0);
    assert.equal(toggle.getSelectedItem(), a);
    toggle.setEnabled(false);
    assert.equal(a.isEnabled(), false, "the toggle's state reaches its sub-items");
    checkTable([
        [function () { toggle.setSubItems([a, "b"]); }, "Error processing arguments",
         processing("MenuItemToggle_setSubItems")],
        [function () { toggle.setSubItems([a, cc.Sprite.create()]); }, "Error processing arguments",
         processing("MenuItemToggle_setSubItems")],
        [function () { toggle.addSubItem(cc.Sprite.create()); }, "Invalid Native Object",
         invalid("MenuItemToggle_addSubItem")],
        [function () { toggle.initWithItem(null); }, "Error processing arguments",
         processing("MenuItemToggle_initWithItem")],
        [function () { toggle.setSelectedIndex(NaN); }, "Error processing arguments",
         ["jsval_to_uint32: Error processing arguments", "js_tessera_MenuItemToggle_setSelectedIndex: " +
          "Error processing arguments"]],
    ]);
    assert.equal(toggle.getSelectedItem(), a, "refused lists change nothing");
});

test("menus: init, the addChild forms, removeChild, layouts and refusals", function () {
    var win = cc.Director.getInstance().getWinSize();
    var menu = new cc.Menu();
    assert.equal(menu.init(), true);
    assert.equal(menu.isEnabled(), true);
    assert.equal(menu.getChildrenCount(), 0);
    assert.deepEqual(menu.getContentSize(), win);
    assert.deepEqual(menu.getPosition(), {x: win.width / 2, y: win.height / 2});
    menu.setOpacityModifyRGB(true);
    assert.equal(menu.isOpacityModifyRGB(), false);

    var items = [0, 1, 2, 3].map(function (k) {
        var i = new cc.MenuItem();
        i.setContentSize({width: 40, height: 20});
        return i;
    });
    var listed = new cc.Menu();
    assert.equal(listed.initWithArray([items[0], items[1]]), true);
    assert.equal(items[0].getZOrder(), 0);
    assert.equal(items[1].getZOrder(), 1);
    listed.addChild(items[2], 7);
    listed.addChild(items[3], 8, 33);
    assert.equal(listed.getChildByTag(33), items[3]);
    assert.equal(items[2].getZOrder(), 7);
    listed.alignItemsVerticallyWithPadding("10");
    // Four 20-point items, 10 apart: 110 points tall, centred on the menu's origin.
    assert.deepEqual(items.map(function (i) { return i.getPositionY(); }), [45, 15, -15, -45]);
    listed.alignItemsVertically();
    assert.deepEqual(items.map(function (i) { return i.getPositionY(); }), [37.5, 12.5, -12.5, -37.5]);
    listed.alignItemsHorizontallyWithPadding(0);
    assert.deepEqual(items.map(function (i) { return i.getPositionX(); }), [-60, -20, 20, 60]);
    listed.removeChild(items[3], true);
    assert.equal(listed.getChildrenCount(), 3);
    var touch = new cc.Touch();
    checkTable([
        [function () { listed.addChild(); }, "wrong number of arguments", []],
        [function () { listed.addChild(items[3], 1, 2, 3); }, "wrong number of arguments", []],
        [function () { listed.addChild(null); }, "wrong number of arguments", []],
        [function () { listed.addChild(items[3], NaN); }, "wrong number of arguments",
         ["jsval_to_int32: Error processing arguments"]],
        [function () { listed.addChild({}); }, "Invalid Native Object", invalid("Menu_addChild")],
        [function () { listed.removeChild(items[0]); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { listed.ccTouchBegan(touch, null); }, "Error processing arguments",
         processing("Menu_ccTouchBegan")],
        [function () { listed.ccTouchBegan({}, touch); }, "Invalid Native Object", invalid("Menu_ccTouchBegan")],
        [function () { new cc.Menu().initWithArray([items[3], 5]); }, "Error processing arguments",
         processing("Menu_initWithArray")],
        [function () { listed.setHandlerPriority(NaN); }, "Error processing arguments",
         ["jsval_to_int32: Error processing arguments", "js_tessera_Menu_setHandlerPriority: Error processing arguments"]],
        [function () { cc.Menu.prototype.isEnabled.call(cc.Layer.create()); }, "Invalid Native Object",
         invalid("Menu_isEnabled")],
    ]);
    assert.equal(listed.getChildrenCount(), 3);
    // Holes and null leave nothing: the items close up, also in an array whose length is far
    // above what it holds.
    var loose = [new cc.MenuItem(), new cc.MenuItem(), new cc.MenuItem()];
    var far = [loose[2]];
    far[4294967290] = new cc.MenuItem();
    [[[, , loose[0], null, , loose[1]], [loose[0], loose[1]]], [far, [loose[2], far[4294967290]]]].forEach(function (c) {
        var menu = new cc.Menu();
        assert.equal(menu.initWithArray(c[0]), true);
        assert.equal(menu.getChildrenCount(), c[1].length);
        c[1].forEach(function (item, k) { assert.equal(menu.getChildren()[k], item); });
    });
});

test("touches through the dispatcher activate the items of a running menu", function () {
    var calls = [];
    var record = function (name) {
        return function (sender) { calls.push([name, this === sender, sender]); };
    };
    var play = new cc.MenuItemLabel();
    play.initWithLabel(label("Play"), record("label"));
    var image = new cc.MenuItemImage();
    image.initWithNormalImage(sheet, sheet, sheet, record("image"));
    var on = new cc.MenuItemImage(), off = new cc.MenuItemImage();
    on.initWithNormalImage(sheet, sheet, sheet, null);
    off.initWithNormalImage(sheet, sheet, sheet, null);
    var toggle = new cc.MenuItemToggle();
    toggle.initWithItem(on);
    toggle.addSubItem(off);
    var menu = new cc.Menu();
    menu.init();
    [play, image, toggle].forEach(function (i) { menu.addChild(i); });
    menu.alignItemsVertically();
    var scene = cc.Scene.create();
    scene.addChild(menu);
    var director = cc.Director.getInstance();
    director.runWithScene(scene);
    director.mainLoop();  // the scene runs: the menu takes touches
    var tap = function (item) {
        var at = item.convertToWorldSpaceAR({x: 0, y: 0});
        __testHost.touch("began", at.x, at.y);
        __testHost.touch("ended", at.x, at.y);
    };
    tap(play);
    tap(image);
    assert.equal(toggle.getSelectedIndex(), 0);
    tap(toggle);
    assert.equal(toggle.getSelectedIndex(), 1);
    assert.equal(toggle.getSelectedItem(), off);
    tap(toggle);
    assert.equal(toggle.getSelectedIndex(), 0);
    assert.equal(calls.length, 2);
    assert.deepEqual(calls.map(function (c) { return c[0]; }), ["label", "image"]);
    assert(calls[0][1] && calls[0][2] === play && calls[1][2] === image, "the item is this and the argument");
    // Off every item: the menu does not take the touch and nothing runs.
    __testHost.touch("began", 2, 2);
    __testHost.touch("ended", 2, 2);
    assert.equal(calls.length, 2);
    __testHost.frames(10);  // the pressed label's zoom ends
    director.end();
    director.mainLoop();
});
