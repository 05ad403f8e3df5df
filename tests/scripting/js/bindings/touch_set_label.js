// The "Touch", "Set" and "Label" classes.

test("setTouchInfo records the current, previous and start points", function () {
    var touch = new cc.Touch();
    assert.equal(touch.getId(), 0);
    touch.setTouchInfo(5, 10, 20);
    assert.equal(touch.getId(), 5);
    assert.deepEqual(touch.getLocationInView(), {x: 10, y: 20});
    assert.deepEqual(touch.getStartLocationInView(), {x: 10, y: 20});
    touch.setTouchInfo(5, 30, 40);
    assert.deepEqual(touch.getLocationInView(), {x: 30, y: 40});
    assert.deepEqual(touch.getPreviousLocationInView(), {x: 10, y: 20});
    assert.deepEqual(touch.getStartLocationInView(), {x: 10, y: 20});
});

test("Touch counts, lengths and the constructor", function () {
    var touch = new cc.Touch();
    assert.throws(function () { touch.setTouchInfo(1, 2); }, "wrong number of arguments: 2, was expecting 3");
    assert.throws(function () { touch.setTouchInfo("x", 2, 3); }, "Error processing arguments");
    assert.throws(function () { new cc.Touch(1); }, "wrong number of arguments: 1, was expecting 0");
    assert.equal(cc.Touch.prototype.getId.length, 0);
    assert.equal(cc.Touch.prototype.setTouchInfo.length, 3);
    function MyTouch() { this.ctor(); }
    MyTouch.prototype = Object.create(cc.Touch.prototype);
    var mine = new MyTouch();
    mine.setTouchInfo(3, 1, 1);
    assert.equal(mine.getId(), 3);
});

test("a set from create is empty", function () {
    var set = cc.Set.create();
    assert.equal(set.count(), 0);
    assert.equal(set.anyObject(), null);
    assert.throws(function () { cc.Set.create(1); }, "wrong number of arguments");
});

test("members are kept once and the script objects come back", function () {
    var set = cc.Set.create(), node = new cc.Node(), touch = new cc.Touch();
    set.addObject(node);
    set.addObject(node);
    assert.equal(set.count(), 1);
    assert.equal(set.containsObject(node), true);
    assert.equal(set.anyObject(), node);
    set.addObject(touch);
    assert.equal(set.count(), 2);
    set.removeObject(node);
    assert.equal(set.containsObject(node), false);
    assert.equal(set.anyObject(), touch);
    set.removeAllObjects();
    assert.equal(set.count(), 0);
});

test("object arguments of Set", function () {
    var set = cc.Set.create();
    assert.throws(function () { set.addObject(5); }, "Error processing arguments");
    assert.throws(function () { set.addObject({}); }, "Invalid Native Object");
    assert.throws(function () { set.containsObject(null); }, "Error processing arguments");
    assert.throws(function () { set.addObject(); }, "wrong number of arguments: 0, was expecting 1");
});

test("copies are new sets with the same members", function () {
    var set = cc.Set.create(), node = new cc.Node();
    set.addObject(node);
    [set.copy(), set.mutableCopy()].forEach(function (copy) {
        assert(copy instanceof cc.Set);
        assert.notEqual(copy, set);
        assert.equal(copy.count(), 1);
        assert.equal(copy.containsObject(node), true);
    });
});

test("the Set class object refuses construction with a catchable error", function () {
    assert.throws(function () { new cc.Set(); }, "Set cannot be constructed");
    assert.throws(function () { cc.Set(); }, "Set cannot be constructed");
});

test("Label constructs with any arguments and has no methods", function () {
    var label = new cc.Label(1, 2, 3);
    assert(label instanceof cc.Label);
    assert.deepEqual(Object.getOwnPropertyNames(cc.Label.prototype), ["constructor"]);
    assert.equal(cc.Label.create, undefined);
    assert.equal(Object.getPrototypeOf(cc.Label.prototype), Object.prototype);
});
