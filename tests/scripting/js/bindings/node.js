// The "Node" class: the table's conversions, counts, overloads, object arguments and messages.

test("the class property is enumerable and read-only; methods are enumerable and permanent", function () {
    var d = Object.getOwnPropertyDescriptor(cc, "Node");
    assert.equal(d.enumerable, true);
    assert.equal(d.writable, false);
    assert.equal(d.configurable, true);
    var m = Object.getOwnPropertyDescriptor(cc.Node.prototype, "getTag");
    assert.equal(m.enumerable, true);
    assert.equal(m.configurable, false);
    assert.equal(typeof cc.Node.create, "function");
});

test("declared lengths are the smallest accepted counts", function () {
    var p = cc.Node.prototype;
    [["addChild", 1], ["removeChild", 1], ["removeChildByTag", 1], ["reorderChild", 2],
     ["removeAllChildren", 0], ["removeFromParent", 0], ["getPosition", 0], ["setTag", 1],
     ["ctor", 0]].forEach(function (c) { assert.equal(p[c[0]].length, c[1], c[0]); });
    assert.equal(cc.Node.create.length, 0);
});

test("addChild with z-order and tag, and its overload misses", function () {
    var parent = new cc.Node(), child = cc.Node.create();
    parent.addChild(child, 5, 7);
    assert.equal(child.getZOrder(), 5);
    assert.equal(child.getTag(), 7);
    assert.equal(parent.getChildByTag(7), child);
    assert.equal(child.getParent(), parent);
    var second = new cc.Node();
    parent.addChild(second, 2);
    assert.equal(second.getZOrder(), 2);
    parent.addChild(new cc.Node());
    assert.equal(parent.getChildrenCount(), 3);
    assert.throws(function () { parent.addChild("text"); }, "wrong number of arguments");
    assert.throws(function () { parent.addChild(null); }, "wrong number of arguments");
    assert.throws(function () { parent.addChild(new cc.Node(), "abc"); }, "wrong number of arguments");
    assert.throws(function () { parent.addChild(); }, "wrong number of arguments");
    assert.throws(function () { parent.addChild({}); }, "Invalid Native Object");
    assert.throws(function () { parent.addChild(new cc.Touch()); }, "Invalid Native Object");
    assert.equal(parent.getChildrenCount(), 3);
});

test("children, parent and tags of a node without them", function () {
    var node = new cc.Node();
    assert.deepEqual(node.getChildren(), []);
    assert(Array.isArray(node.getChildren()));
    assert.equal(node.getParent(), null);
    assert.equal(node.getChildByTag(99), null);
    assert.equal(node.getTag(), -1);
    assert.throws(function () { node.getChildren(1); }, "wrong number of arguments");
    assert.throws(function () { node.getParent(1); }, "wrong number of arguments");
});

test("getChildren gives the children's own script objects in order", function () {
    var parent = new cc.Node(), a = new cc.Node(), b = new cc.NodeRGBA();
    parent.addChild(a);
    parent.addChild(b);
    var children = parent.getChildren();
    assert.equal(children.length, 2);
    assert.equal(children[0], a);
    assert.equal(children[1], b);
    assert(children[1] instanceof cc.NodeRGBA);
});

test("removeChild and removeChildByTag take an optional cleanup flag", function () {
    var parent = new cc.Node(), a = new cc.Node(), b = new cc.Node(), c = new cc.Node();
    parent.addChild(a); parent.addChild(b); parent.addChild(c, 0, 3);
    parent.removeChild(a);
    parent.removeChild(b, false);
    assert.equal(a.getParent(), null);
    assert.equal(b.getParent(), null);
    parent.removeChildByTag(3);
    assert.equal(parent.getChildrenCount(), 0);
    assert.throws(function () { parent.removeChild(); }, "wrong number of arguments: 0, was expecting 1");
    assert.throws(function () { parent.removeChild(a, true, 1); },
                  "wrong number of arguments: 3, was expecting 1");
    assert.throws(function () { parent.removeChildByTag(); },
                  "wrong number of arguments: 0, was expecting 1");
    assert.throws(function () { parent.removeChild(5); }, "Error processing arguments");
});

test("removeAllChildren and removeFromParent merge two engine operations", function () {
    var parent = new cc.Node();
    parent.addChild(new cc.Node()); parent.addChild(new cc.Node());
    parent.removeAllChildren(true);
    assert.equal(parent.getChildrenCount(), 0);
    parent.addChild(new cc.Node());
    parent.removeAllChildren();
    assert.equal(parent.getChildrenCount(), 0);
    assert.throws(function () { parent.removeAllChildren(1, 2); }, "wrong number of arguments");
    var child = new cc.Node();
    parent.addChild(child);
    child.removeFromParent(false);
    assert.equal(parent.getChildrenCount(), 0);
    parent.addChild(child);
    child.removeFromParent();
    assert.equal(child.getParent(), null);
    assert.throws(function () { child.removeFromParent(1, 2); }, "wrong number of arguments");
});

test("numbers, points, sizes, rects and transforms convert by the engine types", function () {
    var node = new cc.Node();
    node.setRotation(45.5); assert.equal(node.getRotation(), 45.5);
    node.setScaleX(2); node.setScaleY(3);
    assert.equal(node.getScaleX(), 2); assert.equal(node.getScaleY(), 3);
    node.setPositionX(10.25); node.setPositionY(-4);
    assert.deepEqual(node.getPosition(), {x: 10.25, y: -4});
    assert.equal(node.getPositionX(), 10.25);
    node.setAnchorPoint({x: 0.5, y: 0.25});
    assert.deepEqual(node.getAnchorPoint(), {x: 0.5, y: 0.25});
    node.setContentSize({width: 100, height: 40});
    assert.deepEqual(node.getContentSize(), {width: 100, height: 40});
    assert.deepEqual(node.getAnchorPointInPoints(), {x: 50, y: 10});
    var box = node.getBoundingBox();
    assert.deepEqual(Object.keys(box), ["x", "y", "width", "height"]);
    var t = node.getNodeToParentTransform();
    assert.deepEqual(Object.keys(t), ["a", "b", "c", "d", "tx", "ty"]);
    node.setVisible(0); assert.equal(node.isVisible(), false);
    node.setVisible("yes"); assert.equal(node.isVisible(), true);
    node.setTag(3.9); assert.equal(node.getTag(), 3);
    node.setZOrder(-2); assert.equal(node.getZOrder(), -2);
    node._setZOrder(4); assert.equal(node.getZOrder(), 4);
    node.setVertexZ(1.5); assert.equal(node.getVertexZ(), 1.5);
    node.ignoreAnchorPointForPosition(true);
    assert.equal(node.isIgnoreAnchorPointForPosition(), true);
    var n = node.getNumberOfRunningActions();
    assert(n === 0, "no running actions");
    assert.equal(node.isRunning(), false);
    assert.equal(node.init(), true);
    var p = node.convertToWorldSpace({x: 1, y: 2});
    assert.deepEqual(Object.keys(p), ["x", "y"]);
});

test("count errors, conversion errors and the this check", function () {
    var node = new cc.Node();
    assert.throws(function () { node.setTag(1, 2, 3); }, "wrong number of arguments: 3, was expecting 1");
    assert.throws(function () { node.getTag(1); }, "wrong number of arguments: 1, was expecting 0");
    assert.throws(function () { node.reorderChild(node); }, "wrong number of arguments: 1, was expecting 2");
    assert.throws(function () { node.setTag("abc"); }, "Error processing arguments");
    assert.throws(function () { node.setAnchorPoint(null); }, "Error processing arguments");
    assert.throws(function () { node.setParent(null); }, "Error processing arguments");
    assert.throws(function () { node.setParent(5); }, "Error processing arguments");
    assert.throws(function () { node.setParent({}); }, "Invalid Native Object");
    // The this check comes before the count check.
    assert.throws(function () { cc.Node.prototype.getTag.call({}, 1, 2); }, "Invalid Native Object");
    assert.throws(function () { cc.Node.prototype.getTag.call(cc.Node.prototype); }, "Invalid Native Object");
    assert.throws(function () { cc.Node.prototype.getTag.call(new cc.Touch()); }, "Invalid Native Object");
    assert.throws(function () { cc.Node.prototype.getTag(); }, "Invalid Native Object");
    assert.throws(function () { node.getPosition(1, 2); }, "wrong number of arguments");
});

test("constructor and the static create", function () {
    assert.throws(function () { new cc.Node(1); }, "wrong number of arguments: 1, was expecting 0");
    assert.throws(function () { cc.Node.create(1); }, "wrong number of arguments");
    var node = cc.Node.create();
    assert(node instanceof cc.Node);
    assert.equal(node.getTag(), -1);
});

test("a script class that calls ctor gets its own native node", function () {
    function MyNode() { this.ctor(); this.extra = 1; }
    MyNode.prototype = Object.create(cc.Node.prototype);
    var mine = new MyNode();
    mine.setTag(9);
    assert.equal(mine.getTag(), 9);
    var parent = new cc.Node();
    parent.addChild(mine);
    assert.equal(parent.getChildren()[0], mine);
    assert.equal(mine.getParent(), parent);
    // ctor again binds a fresh native to the same object.
    mine.ctor();
    assert.equal(mine.getTag(), -1);
});

test("an ES class extending cc.Node constructs through new.target", function () {
    class Sub extends cc.Node {
        constructor() { super(); this.kind = "sub"; }
        twice() { return this.getTag() * 2; }
    }
    var s = new Sub();
    s.setTag(21);
    assert.equal(s.twice(), 42);
    var parent = new cc.Node();
    parent.addChild(s);
    assert.equal(parent.getChildByTag(21), s);
    assert(parent.getChildByTag(21) instanceof Sub);
});

test("component and grid methods: their places, lengths, arguments and a node without components", function () {
    var keys = Object.keys(cc.Node.prototype);
    [["addChild", "removeComponent"], ["setScaleX", "removeAllComponents"],
     ["convertToNodeSpaceAR", "addComponent"], ["cleanup", "getComponent"],
     ["getContentSize", "setGrid"]].forEach(function (pair) {
        assert.equal(keys.indexOf(pair[1]), keys.indexOf(pair[0]) + 1, pair[1]);
    });
    var p = cc.Node.prototype;
    [["addComponent", 1], ["removeComponent", 1], ["removeAllComponents", 0], ["getComponent", 1],
     ["setGrid", 1]].forEach(function (c) { assert.equal(p[c[0]].length, c[1], c[0]); });

    var node = new cc.Node();
    assert.equal(node.getComponent("any"), null);
    assert.equal(node.removeComponent("any"), false);
    assert.equal(node.removeAllComponents(), undefined);
    // No script object is a Component yet, and a Node is no grid.
    [["addComponent", [{}], "Invalid Native Object"],
     ["addComponent", [new cc.Node()], "Invalid Native Object"],
     ["addComponent", [null], "Error processing arguments"],
     ["addComponent", [], "wrong number of arguments: 0, was expecting 1"],
     ["setGrid", [new cc.Node()], "Invalid Native Object"],
     ["setGrid", [null], "Error processing arguments"],
     ["setGrid", [1, 2], "wrong number of arguments: 2, was expecting 1"],
     ["getComponent", [], "wrong number of arguments: 0, was expecting 1"],
     ["removeComponent", ["a", "b"], "wrong number of arguments: 2, was expecting 1"],
     ["removeAllComponents", [1], "wrong number of arguments: 1, was expecting 0"]].forEach(function (c) {
        assert.throws(function () { node[c[0]].apply(node, c[1]); }, c[2], c[0] + "(" + c[1].length + ")");
    });
});
