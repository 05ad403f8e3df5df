// Script objects as touch delegates of the director's dispatcher: touches injected through the GL
// view reach the objects' functions; a targeted delegate claims a touch only with the boolean true;
// a registration is found again by its object; a delegate whose node is gone is still called
// safely (the object stays rooted while it is registered).
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director.getInstance();
director.runWithScene(cc.Scene.create());

function tap(x, y) {
    __testHost.touch("began", x, y);
    __testHost.touch("moved", x + 5, y);
    __testHost.touch("ended", x + 5, y);
}

test("a standard delegate gets each phase as an array of touches; missing functions are skipped", function () {
    var heard = [];
    var record = function (phase) {
        return function (touches) {
            assert(Array.isArray(touches) && touches.length === 1, phase);
            var p = touches[0].getLocation();
            heard.push(phase + " " + Math.round(p.x) + "," + Math.round(p.y));
        };
    };
    var delegate = {onTouchesBegan: record("began"), onTouchesMoved: record("moved"),
                    onTouchesEnded: record("ended")};
    cc.registerStandardDelegate(delegate, "ignored");
    tap(100, 200);
    __testHost.touch("began", 10, 10);
    __testHost.touch("cancelled", 10, 10);  // no onTouchesCancelled: skipped
    assert.deepEqual(heard, ["began 100,200", "moved 105,200", "ended 105,200", "began 10,10"]);
    cc.unregisterTouchDelegate(delegate);
    tap(100, 200);
    assert.equal(heard.length, 4, "nothing after unregistering");
    cc.unregisterTouchDelegate(delegate);  // not registered any more: nothing, no failure
});

test("a targeted delegate claims a touch only when onTouchBegan returns the boolean true", function () {
    var phases = [], answer = 1;
    var delegate = {
        onTouchBegan: function (touch) { phases.push("began"); return answer; },
        onTouchMoved: function () { phases.push("moved"); },
        onTouchEnded: function () { phases.push("ended"); },
    };
    cc.registerTargettedDelegate(-10, false, delegate, "ignored");
    tap(50, 50);
    assert.deepEqual(phases, ["began"], "the number 1 does not claim");
    answer = true;
    tap(50, 50);
    assert.deepEqual(phases, ["began", "began", "moved", "ended"]);
    cc.unregisterTouchDelegate(delegate);
});

test("two targeted registrations of one object: unregistering removes only the first", function () {
    var began = 0;
    var delegate = {onTouchBegan: function () { began++; return false; }};
    cc.registerTargettedDelegate(0, false, delegate);
    cc.registerTargettedDelegate(0, false, delegate);
    tap(20, 20);
    assert.equal(began, 2);
    cc.unregisterTouchDelegate(delegate);
    tap(20, 20);
    assert.equal(began, 3, "the second registration still receives touches");
});

test("count errors and a targeted registration without its object are refused", function () {
    checkTable([
        [function () { cc.unregisterTouchDelegate(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { cc.unregisterTouchDelegate({}, {}); }, "wrong number of arguments: 2, was expecting 1", []],
        [function () { cc.registerStandardDelegate(); }, "wrong number of arguments: 0, was expecting >= 1", []],
        [function () { cc.registerTargettedDelegate(); }, "wrong number of arguments: 0, was expecting >=1", []],
        [function () { cc.registerTargettedDelegate(0, true); }, "wrong number of arguments", []],
        [function () { cc.registerTargettedDelegate(0); }, "wrong number of arguments", []],
    ]);
});

test("a node's script object as delegate: after the node is gone touches call it without harm", function () {
    var calls = [];
    var node = new cc.Node();
    node.setTag(4);
    node.onTouchBegan = function () {
        calls.push("began");
        calls.push(this.getTag());  // throws once the native is gone
        return true;
    };
    node.onTouchEnded = function () { calls.push("ended"); };
    cc.registerTargettedDelegate(0, true, node);
    tap(30, 30);
    assert.deepEqual(calls, ["began", 4, "ended"]);
    // Nothing holds the node: it goes with the frame's pool, its object stays with the delegate.
    __testHost.frames(1);
    __testHost.shrinkingGC();
    calls.length = 0;
    __testHost.logLines();
    tap(30, 30);
    assert.deepEqual(calls, ["began"], "the object is called; its method reports the missing native");
    assert(__testHost.logLines().some(function (l) { return /Invalid Native Object/.test(l); }));
    cc.unregisterTouchDelegate(node);
    tap(30, 30);
    assert.deepEqual(calls, ["began"]);
});
