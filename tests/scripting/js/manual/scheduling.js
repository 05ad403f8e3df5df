// Scheduling from scripts: a node's timers and update, and the scheduler's methods for any script
// object, stepped by the frame clock (__testHost.drawFrame(s) steps the scheduler by exactly s,
// then once by 0 while drawing; __testHost.frames(n) steps n times by 1/60 s).
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");
var director = cc.Director.getInstance();
director.runWithScene(cc.Scene.create());
var scheduler = director.getScheduler();
__testHost.drawFrame(0);  // from here on only the test's steps run the scheduler

function step(n) {
    for (var i = 0; i < n; i++) __testHost.drawFrame(0.25);
}
// A running node kept past the frame's pool (release it at the end of the test).
function runningNode() {
    var node = new cc.Node();
    node.retain();
    node.setRunning();
    return node;
}

test("scheduling one function twice on a node keeps one timer, with the last interval", function () {
    var node = runningNode(), calls = 0;
    var fn = function (dt) { calls++; assert.equal(this, node); };
    node.schedule(fn, 0.5);
    node.schedule(fn);  // the same wrapper; its interval becomes 0
    __testHost.frames(5);  // the first step starts the timer, each later one fires it
    assert.equal(calls, 4, "one timer firing every frame");
    node.unschedule(fn);
    __testHost.frames(3);
    assert.equal(calls, 4, "unscheduled");
    node.release();
});

test("interval, repeat and delay of a node's timers are counted exactly", function () {
    var node = runningNode(), counts = {a: 0, b: 0, c: 0, d: 0};
    node.schedule(function () { counts.a++; }, 0.25, -3);        // a negative repeat is 0: once
    node.schedule(function () { counts.b++; }, 0.5, 1, 0.75);    // after 0.75 s, then once more
    node.schedule(function () { counts.c++; }, 0.25, 1, 0, 99);  // arguments past the delay ignored
    node.schedule(function () { counts.d++; }, 0.5);             // for ever
    var seen = [];
    for (var i = 0; i < 8; i++) {
        step(1);
        seen.push([counts.a, counts.b, counts.c, counts.d].join(""));
    }
    assert.deepEqual(seen, ["0000", "1010", "1021", "1121", "1122", "1222", "1223", "1223"]);
    node.unscheduleAllCallbacks();
    step(4);
    assert.equal(counts.d, 3, "unscheduleAllCallbacks stopped the rest");
    node.release();
});

test("a node that is not running starts its timers when it enters", function () {
    var node = new cc.Node(), calls = 0;
    node.retain();
    node.scheduleOnce(function () { calls++; }, 0.5);
    step(6);
    assert.equal(calls, 0, "waiting for the node to enter");
    node.setRunning();
    step(2);
    assert.equal(calls, 0);
    step(1);
    assert.equal(calls, 1);
    step(4);
    assert.equal(calls, 1, "once");
    node.release();
});

test("scheduleUpdate calls the object's update each frame, looked up each frame", function () {
    var node = runningNode(), heard = [];
    node.update = function (dt) { heard.push("first " + dt.toFixed(3)); };
    assert.equal(node.scheduleUpdate(), undefined);
    __testHost.frames(1);
    node.update = function () { heard.push("second"); };
    __testHost.frames(1);
    delete node.update;  // the prototype's own update: nothing for the script to hear
    __testHost.frames(1);
    node.unscheduleUpdate();
    node.update = function () { heard.push("third"); };
    __testHost.frames(2);
    assert.deepEqual(heard, ["first 0.017", "second"]);
    node.scheduleUpdateWithPriority(3);
    __testHost.frames(1);
    assert.deepEqual(heard, ["first 0.017", "second", "third"]);
    node.unscheduleUpdate();
    node.release();
});

test("the node methods' count, conversion and this checks", function () {
    var node = new cc.Node(), fn = function () {};
    var throwing = {valueOf: function () { throw new Error("no number"); }};
    checkTable([
        [function () { node.schedule(); }, "wrong number of arguments", []],
        [function () { node.scheduleOnce(); }, "wrong number of arguments", []],
        [function () { node.schedule(fn, throwing); }, "no number", ["js_CCNode_schedule: Error processing arguments"]],
        [function () { node.schedule(5); }, "Error processing arguments",
         ["js_CCNode_schedule: Error processing arguments"]],
        [function () { cc.Node.prototype.schedule.call({}, fn); }, "Invalid Native Object",
         ["js_CCNode_schedule: Invalid Native Object"]],
        [function () { node.scheduleUpdate(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { node.scheduleUpdateWithPriority(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { cc.Node.prototype.scheduleUpdate.call({}); }, "Invalid Native Object",
         ["js_tessera_CCNode_scheduleUpdate: Invalid Native Object"]],
        [function () { node.unscheduleUpdate(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.Node.prototype.unscheduleUpdate.call({}); }, "Invalid Native Object", []],
        [function () { node.unscheduleAllCallbacks(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { node.unschedule(); }, "", []],
        [function () { cc.Node.prototype.unschedule.call({}, fn); }, "Invalid Native Object",
         ["js_CCNode_unschedule: Invalid Native Object"]],
    ]);
    assert.equal(node.unschedule(), undefined);
});

test("scheduleCallbackForTarget counts interval, repeat and delay; pausing the target stops it", function () {
    var target = {calls: 0};
    var fn = function () { assert.equal(this, target); target.calls++; };
    scheduler.scheduleCallbackForTarget(target, fn, 0.5, 2, 1);
    var seen = [];
    for (var i = 0; i < 11; i++) {
        step(1);
        seen.push(target.calls);
    }
    assert.deepEqual(seen, [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3], "after 1 s, then twice every 0.5 s");

    var other = {calls: 0};
    scheduler.scheduleCallbackForTarget(other, function () { other.calls++; }, 0.25);
    step(3);
    assert.equal(other.calls, 2);
    assert.equal(scheduler.isTargetPaused(other), false);
    scheduler.pauseTarget(other);
    assert.equal(scheduler.isTargetPaused(other), true);
    step(4);
    assert.equal(other.calls, 2, "paused");
    scheduler.resumeTarget(other);
    step(2);
    assert.equal(other.calls, 4);
    scheduler.unscheduleAllCallbacksForTarget(other);
    step(2);
    assert.equal(other.calls, 4);
    assert.equal(scheduler.isTargetPaused({}), false, "never scheduled");
});

test("a plain object scheduled by the scheduler stays alive and is called every frame", function () {
    var calls = 0, fn = function () { calls++; this.seen = true; };
    (function () {
        scheduler.scheduleCallbackForTarget({mark: "pure"}, fn);
    })();
    __testHost.shrinkingGC();
    __testHost.frames(4);
    assert.equal(calls, 3);
    var updated = 0, target = {update: function (dt) { updated++; }};
    scheduler.scheduleUpdateForTarget(target, 2);
    __testHost.frames(3);
    assert.equal(updated, 3);
    scheduler.unscheduleUpdateForTarget(target);
    __testHost.frames(2);
    assert.equal(updated, 3);
    scheduler.scheduleUpdateForTarget({}, 0, false);  // no update: nothing
});

test("the scheduler methods' count and this checks", function () {
    var t = {}, fn = function () {};
    checkTable([
        [function () { scheduler.scheduleCallbackForTarget(t); }, "wrong number of arguments", []],
        [function () { scheduler.unscheduleCallbackForTarget(t); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { scheduler.scheduleUpdateForTarget(); }, "wrong number of arguments", []],
        [function () { scheduler.unscheduleUpdateForTarget(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { scheduler.pauseTarget(); }, "wrong number of arguments: 0, was expecting 1", []],
        [function () { scheduler.isTargetPaused(t, t); }, "wrong number of arguments: 2, was expecting 1", []],
        [function () { scheduler.unscheduleAllCallbacks(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { cc.Scheduler.prototype.pauseTarget.call({}, t); }, "Invalid Native Object", []],
        [function () { cc.Scheduler.prototype.scheduleCallbackForTarget.call({}, t, fn); }, "Invalid Native Object", []],
        [function () { cc.Scheduler.prototype.isTargetPaused.call({}, t); }, "Invalid Native Object",
         ["js_tessera_CCScheduler_isTargetPaused: Invalid Native Object"]],
        [function () { scheduler.unscheduleAllCallbacksWithMinPriority("x"); }, "Error processing arguments",
         ["jsval_to_int32: Error processing arguments",
          "js_tessera_CCScheduler_unscheduleAllCallbacksWithMinPriority: Error processing arguments"]],
    ]);
});

test("a conversion that runs a script and a moving collection leaves the node's timers on the node", function () {
    var calls = {timer: 0, once: 0, update: 0};
    // A new node's object is young: a collection inside the conversions moves it.
    var node = new cc.Node();
    node.retain();
    node.setRunning();
    var moving = function (value) {
        return {valueOf: function () { __testHost.shrinkingGC(); return value; }};
    };
    var timer = function () { calls.timer++; assert.equal(this, node); };
    node.schedule(timer, moving(0.25), moving(1), moving(0));
    node.scheduleOnce(function () { calls.once++; assert.equal(this, node); }, moving(0.25));
    node.update = function () { calls.update++; assert.equal(this, node); };
    node.scheduleUpdateWithPriority({valueOf: function () { __testHost.shrinkingGC(); return 1; }});
    step(4);
    assert.deepEqual(calls, {timer: 2, once: 1, update: 8});
    node.unschedule(timer);
    node.unscheduleUpdate();
    step(2);
    assert.deepEqual(calls, {timer: 2, once: 1, update: 8}, "unscheduled from the same object");
    node.release();
});
