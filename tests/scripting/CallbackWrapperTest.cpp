// The callback wrappers: timers, per-frame updates and call-function targets calling scripts, the
// two schedule tables, and the wrappers' roots across collections and VM restarts.
#include <string>

#include "os/foundation/RunLoop.h"
#include "scripting/javascript/bindings/JSCallbackWrapper.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

// Builds callback wrappers out of script source and drives them by hand, as the engine would, then
// reads the script's own globals back as strings to see what was called. Functions and `this`
// values are evaluated in the running VM, handed to a wrapper, and reached again through its tick,
// update or invoke entry point. The schedule tables are static and shared by all wrappers, so the
// tests that fill them also end with them empty. Retain counts taken before or around registration
// show whether tables and scheduler gave back their references.
class CallbackWrapperTest : public CoreScriptTest {
protected:
    // The root ends with this function, so the caller gets a bare value and must root it before
    // anything that can collect. A failed evaluation is reported together with the script's
    // exception.
    JS::Value valueOf(const std::string& code) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(eval(code, &v)) << takeException();
        return v;
    }

    template <class W>
    tessera::Retained<W> wrapper(const std::string& function, const std::string& self) {
        // The autorelease pool owns the new wrapper's first reference; Retained adds one of its
        // own, so the wrapper outlives a draining of the pool.
        tessera::Retained<W> w(tessera::newAutoreleased<W>());
        // Rooted before `self` is evaluated, since that second script run may collect and move or
        // free the function.
        JS::RootedValue fn(cx(), valueOf(function));
        JS::RootedValue thisValue(cx(), valueOf(self));
        EXPECT_TRUE(w->setCallbackFunction(fn));
        EXPECT_TRUE(w->setCallbackThis(thisValue));
        return w;
    }

    // Returns a raw pointer, null for a primitive. Callers put it straight into a RootedObject,
    // before the next evaluation can move it.
    JSObject* objectOf(const std::string& code) {
        JS::RootedValue v(cx(), valueOf(code));
        return v.isObject() ? &v.toObject() : nullptr;
    }
};

TEST_F(CallbackWrapperTest, ATimerCallsItsFunctionWithTheElapsedTime) {
    // Strict mode lets a null `this` reach the function; in sloppy code it would be replaced by
    // the global object, and the 'null' branch could not be seen.
    evalString("var ticks = []; var owner = {name: 'owner'};"
               "function tick(dt) { 'use strict'; ticks.push((this === null ? 'null' : this.name) + ' ' + dt); }");
    auto onOwner = wrapper<JSScheduleWrapper>("tick", "owner");
    auto unbound = wrapper<JSScheduleWrapper>("tick", "undefined");
    // A null or undefined function makes the tick do nothing: neither of these two wrappers adds
    // an entry to `ticks`.
    auto nothing = wrapper<JSScheduleWrapper>("null", "owner");
    auto undefinedFn = wrapper<JSScheduleWrapper>("undefined", "owner");
    // A shrinking collection may move objects, so the ticks below work only if the wrappers'
    // references were traced and updated.
    shrinkingGC(cx());
    // 0.5 and 0.25 are exact in binary, so they print unchanged after widening from float to
    // double; 0.1f would print with a long tail.
    onOwner->onScheduledTick(0.5f);
    unbound->onScheduledTick(0.25f);
    nothing->onScheduledTick(1);
    undefinedFn->onScheduledTick(1);
    EXPECT_EQ(evalString("ticks.join()"), "owner 0.5,null 0.25");
}

TEST_F(CallbackWrapperTest, AnUpdateLooksUpTheUpdatePropertyEveryFrame) {
    evalString("var seen = []; var target = { update: function (dt) { seen.push('a' + dt); } };");
    // No function is set: the call goes to whatever `target.update` holds at that moment, so
    // replacing the property takes effect on the next frame.
    auto update = wrapper<JSScheduleWrapper>("undefined", "target");
    update->setUpdateSchedule(true);
    update->update(1);
    evalString("target.update = function (dt) { seen.push('b' + dt); }");
    update->update(2);
    evalString("delete target.update");
    // With the property deleted the lookup finds nothing to call, and the third frame leaves no
    // trace in `seen`.
    update->update(3);
    EXPECT_EQ(evalString("seen.join()"), "a1,b2");
}

TEST_F(CallbackWrapperTest, ACallFunctionTargetPassesTheNodeAndTheExtraValue) {
    evalString("var calls = []; var me = {};"
               "function done() { calls.push([this === me, arguments.length,"
               "  arguments[0] instanceof cc.Node, String(arguments[1])].join(' ')); }");
    auto call = wrapper<JSCallFuncWrapper>("done", "me");
    tessera::Retained<tessera::Node> node(tessera::newAutoreleased<tessera::Node>());
    call->invokeWithNode(node.get());
    // Null counts as extra data, unlike never having set it: the first call passes one argument,
    // this one passes two.
    JS::RootedValue null(cx(), JS::NullValue());
    call->setExtraData(null);
    call->invokeWithNode(node.get());
    EXPECT_EQ(evalString("calls.join('|')"), "true 1 true undefined|true 2 true null");
    // Invoking a wrapper directly does not enter it in the table by node, and a node without an
    // entry gives null.
    EXPECT_EQ(JSCallFuncWrapper::targetsOfNode(node.get()), nullptr);
}

TEST_F(CallbackWrapperTest, ExtraDataSurvivesShrinkingCollectionsWhileTheWrapperLives) {
    auto call = wrapper<JSCallFuncWrapper>("(function (node, extra) { return extra; })", "undefined");
    {
        // Nothing but the wrapper holds these objects.
        JS::RootedValue extra(cx(), valueOf("({tag: 42, nested: {deep: [1, 2, 3]}})"));
        call->setExtraData(extra);
    }
    // Heavy allocation makes it likely that memory of a wrongly freed object is reused, so a lost
    // root would show up in the values read below.
    evalString("var junk = []; for (var i = 0; i < 20000; ++i) junk.push({i: i}); junk = null;");
    for (int i = 0; i < 3; ++i) {
        shrinkingGC(cx());
    }
    JS::RootedValue extra(cx(), call->getExtraData());
    ASSERT_TRUE(extra.isObject());
    JS::RootedObject object(cx(), &extra.toObject());
    // The object has no name in script, so it becomes a global property for the check to read.
    JS_DefineProperty(cx(), global(), "kept", object, 0);
    EXPECT_EQ(evalString("kept.tag + ':' + kept.nested.deep.join('')"), "42:123");
}

TEST_F(CallbackWrapperTest, TheTablesFindWrappersByFunctionAndByObject) {
    evalString("var f = function () {}, g = function () {}, a = {}, b = {};");
    JS::RootedObject f(cx(), objectOf("f")), g(cx(), objectOf("g"));
    JS::RootedObject a(cx(), objectOf("a")), b(cx(), objectOf("b"));
    auto timer = wrapper<JSScheduleWrapper>("f", "a");
    auto lowUpdate = wrapper<JSScheduleWrapper>("f", "a");
    lowUpdate->setUpdateSchedule(true);
    lowUpdate->setPriority(-5);
    auto highUpdate = wrapper<JSScheduleWrapper>("g", "b");
    highUpdate->setUpdateSchedule(true);
    highUpdate->setPriority(3);
    JSScheduleWrapper::addTargetForFunction(f, timer.get());
    JSScheduleWrapper::addTargetForFunction(f, lowUpdate.get());
    JSScheduleWrapper::addTargetForFunction(g, highUpdate.get());
    JSScheduleWrapper::addTargetForJSObject(a, timer.get());
    JSScheduleWrapper::addTargetForJSObject(a, lowUpdate.get());
    JSScheduleWrapper::addTargetForJSObject(b, highUpdate.get());
    // The two subtracted are the table references, one by function and one by object; `held` is
    // what remains once both tables let go, and it serves for highUpdate too.
    const unsigned held = lowUpdate->retainCount() - 2;  // ours and the pool's
    shrinkingGC(cx());
    // The keys may have moved in the collection, so finding `f` by its current address shows the
    // tables follow their keys.
    EXPECT_EQ(JSScheduleWrapper::targetsForFunction(f)->count(), 2u);
    EXPECT_EQ(JSScheduleWrapper::targetsForJSObject(b)->getObjectAtIndex(0), highUpdate.get());
    EXPECT_EQ(highUpdate->retainCount(), held + 2);  // one per table

    // Minimum priority 0 keeps only the update schedules of negative priority.
    JSScheduleWrapper::removeTargetsFromPriority(0);
    // highUpdate, at priority 3, was the only wrapper under `g` and `b`. An entry goes with its
    // last wrapper, so the lookup gives null and not an empty array.
    EXPECT_EQ(JSScheduleWrapper::targetsForFunction(g), nullptr);
    EXPECT_EQ(JSScheduleWrapper::targetsForJSObject(b), nullptr);
    ASSERT_NE(JSScheduleWrapper::targetsForFunction(f), nullptr);
    // Of the two wrappers under `f`, the timer is gone because it is no update schedule, while
    // lowUpdate stays with its priority of -5.
    EXPECT_EQ(JSScheduleWrapper::targetsForFunction(f)->count(), 1u);
    EXPECT_EQ(JSScheduleWrapper::targetsForFunction(f)->getObjectAtIndex(0), lowUpdate.get());
    EXPECT_EQ(highUpdate->retainCount(), held);

    // Removal by object also clears the function table: lowUpdate was listed under `f` as well,
    // and both tables end up empty.
    JSScheduleWrapper::removeAllTargetsOfJSObject(a);
    EXPECT_EQ(JSScheduleWrapper::functionEntryCount(), 0u);
    EXPECT_EQ(JSScheduleWrapper::objectEntryCount(), 0u);
    EXPECT_EQ(lowUpdate->retainCount(), held);
}

TEST_F(CallbackWrapperTest, RemovingAWrapperOfAnObjectLeavesItsSecondFunctionEntry) {
    evalString("var f = function () {}, g = function () {}, a = {};");
    JS::RootedObject f(cx(), objectOf("f")), g(cx(), objectOf("g")), a(cx(), objectOf("a"));
    auto w = wrapper<JSScheduleWrapper>("f", "a");
    const unsigned held = w->retainCount();
    JSScheduleWrapper::addTargetForFunction(f, w.get());
    // One wrapper is listed under two functions, though its own callback is `f`.
    JSScheduleWrapper::addTargetForFunction(g, w.get());
    JSScheduleWrapper::addTargetForJSObject(a, w.get());
    // Takes the wrapper out of the object's entry and that of its callback function `f`; the entry
    // under `g` stays and still retains it until removeAllTargets.
    JSScheduleWrapper::removeTargetOfJSObject(a, w.get());
    EXPECT_EQ(JSScheduleWrapper::targetsForJSObject(a), nullptr);
    EXPECT_EQ(JSScheduleWrapper::targetsForFunction(f), nullptr);
    ASSERT_NE(JSScheduleWrapper::targetsForFunction(g), nullptr);
    EXPECT_EQ(JSScheduleWrapper::targetsForFunction(g)->count(), 1u);
    JSScheduleWrapper::removeAllTargets();
    EXPECT_EQ(JSScheduleWrapper::functionEntryCount(), 0u);
    EXPECT_EQ(w->retainCount(), held);
}

TEST_F(CallbackWrapperTest, ARestartDropsEveryScheduleAndRootAndTheNewVmWorks) {
    tessera::Scheduler* scheduler = tessera::Director::getInstance()->getScheduler();
    evalString("var ticks = 0; var n = new cc.Node(); var pure = {};"
               "function tick() { ++ticks; }");
    auto onNode = wrapper<JSScheduleWrapper>("tick", "n");
    auto onPure = wrapper<JSScheduleWrapper>("tick", "pure");
    auto call = wrapper<JSCallFuncWrapper>("tick", "undefined");
    // Taken before the scheduler and the tables add their references, so the same count after the
    // restart shows that all of them were released.
    const unsigned held = onNode->retainCount();
    {
        // Roots of this VM end before it does.
        JS::RootedObject n(cx(), objectOf("n")), pure(cx(), objectOf("pure"));
        JS::RootedObject tick(cx(), objectOf("tick"));
        onPure->setPureScriptTarget(pure);
        for (auto* w : {onNode.get(), onPure.get()}) {
            w->setScheduler(scheduler);
            scheduler->scheduleCallbackForTarget(
                schedule_selector(JSScheduleWrapper::onScheduledTick), w, 0, false);
            JSScheduleWrapper::addTargetForFunction(tick, w);
        }
        JSScheduleWrapper::addTargetForJSObject(n, onNode.get());
        JSScheduleWrapper::addTargetForJSObject(pure, onPure.get());
    }
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // Two timers firing on both frames would give 4. The count is 2 because a timer's first update
    // only starts its clock and the second one fires it.
    EXPECT_EQ(evalString("ticks"), "2");

    // The script asks; the host restarts once the script has returned.
    evalString("__restartVM()");
    // The restart request is carried out by the main loop, so the loop has to run before anything
    // about the new VM can be checked.
    os::RunLoop::main().runUntilIdle();
    // The old global object went with its VM; evaluations from here on need the new one.
    refreshGlobal();
    EXPECT_EQ(JSScheduleWrapper::functionEntryCount(), 0u);
    EXPECT_EQ(JSScheduleWrapper::objectEntryCount(), 0u);
    // The scheduler itself outlives the restart, so timers left in it would go on ticking wrappers
    // whose functions are gone.
    EXPECT_FALSE(scheduler->hasTimersForTarget(onNode.get()));
    EXPECT_FALSE(scheduler->hasTimersForTarget(onPure.get()));
    EXPECT_EQ(onNode->retainCount(), held);
    EXPECT_TRUE(onNode->getCallbackFunction().isUndefined());
    EXPECT_EQ(onPure->getPureScriptTarget(), nullptr);
    // Wrappers the engine still holds call nothing in the new VM.
    onNode->onScheduledTick(1);
    call->invokeWithNode(nullptr);
    // Script globals do not carry over: `ticks` belonged to the old VM.
    EXPECT_EQ(evalString("typeof ticks"), "undefined");
    EXPECT_EQ(evalString("var m = new cc.Node(); m.setTag(3); m.getTag()"), "3");
    // A wrapper filled in the new VM works again.
    evalString("var again = 0;");
    JS::RootedValue fn(cx(), valueOf("(function () { ++again; })"));
    // Only the function is set anew, which is enough here because it does not use `this`.
    onNode->setCallbackFunction(fn);
    onNode->onScheduledTick(1);
    EXPECT_EQ(evalString("again"), "1");
}

}  // namespace
}  // namespace scripting_test
