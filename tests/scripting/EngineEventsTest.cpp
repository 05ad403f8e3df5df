// The engine's events into scripts, delivered to bound nodes through ScriptingCore::dispatchEvent,
// and the host's call-by-name service.
#include <string>

#include "scripting/javascript/bindings/JSCallbackWrapper.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/Create.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEvent.h"
#include "tessera/base/Set.h"
#include "tessera/director/Director.h"
#include "tessera/input/Acceleration.h"
#include "tessera/input/Touch.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

// The tests build bound objects in script, send events in from the native side and read back what
// the handlers stored in script globals. The helpers cover the two crossings, from a script
// expression to its native or its object, and set up timers in the way the bindings list them.
class EngineEventsTest : public CoreScriptTest {
protected:
    void TearDown() override {
        // The VM's end empties the schedule tables; the director made by the nodes goes too.
        CoreScriptTest::TearDown();
        // The two calls belong together and in this order: the pass of mainLoop() after end()
        // carries out the ending, so the next test does not inherit this director's scheduler and
        // timers.
        tessera::Director::getInstance()->end();
        tessera::Director::getInstance()->mainLoop();
    }

    // The native behind a script expression's object.
    template <class T>
    T* nativeOf(const std::string& code) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(eval(code, &v)) << takeException();
        // A value that is no object gives null without recording a failure, so a test that depends
        // on the pointer should check it first.
        if (!v.isObject()) {
            return nullptr;
        }
        return js_proxy_native_as<T>(js_proxy_for_jsobject(&v.toObject()));
    }
    // The returned pointer is not rooted. Callers must put it into a rooted variable before
    // anything else can allocate or run script, and callers that dereference it directly need an
    // expression that surely yields an object.
    JSObject* objectOf(const std::string& code) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(eval(code, &v)) << takeException();
        return v.isObject() ? &v.toObject() : nullptr;
    }

    // Returns what dispatchEvent answers: 1 for a node that has a script object, even if no
    // function matches the action, and 0 for a node without one.
    int nodeEvent(tessera::Node* node, int action) {
        tessera::ScriptEvent event(tessera::ScriptEventNodeData{node, action});
        return host()->dispatchEvent(&event);
    }

    // A schedule wrapper of `owner` (a script expression), timer on `scheduler`, listed in both
    // tables under the owner and a function of its own.
    JSScheduleWrapper* scheduleFor(const std::string& owner, tessera::Scheduler* scheduler,
                                   const std::string& function = "(function () {})") {
        auto* wrapper = tessera::newAutoreleased<JSScheduleWrapper>();
        // The function is rooted before the owner expression is evaluated, since that evaluation
        // runs script and may collect. The default text creates a new function each time, so two
        // wrappers get separate entries in the function table.
        JS::RootedValue fn(cx(), JS::ObjectValue(*objectOf(function)));
        JS::RootedObject self(cx(), objectOf(owner));
        JS::RootedValue selfValue(cx(), JS::ObjectValue(*self));
        wrapper->setCallbackFunction(fn);
        wrapper->setCallbackThis(selfValue);
        wrapper->setScheduler(scheduler);
        // Both tables need the entry: node events look wrappers up by the owner object, while the
        // function table is what functionEntryCount() reports on.
        JSScheduleWrapper::addTargetForFunction(&fn.toObject(), wrapper);
        JSScheduleWrapper::addTargetForJSObject(self, wrapper);
        // The last argument starts the timer paused. That makes resuming it an observable effect
        // of the enter event.
        scheduler->scheduleCallbackForTarget(schedule_selector(JSScheduleWrapper::onScheduledTick),
                                             wrapper, 0, true);
        return wrapper;
    }
};

TEST_F(EngineEventsTest, NodeEventsCallTheirFunctionsAndMoveTheSchedules) {
    auto* node = nativeOf<tessera::Node>(
        "var calls = []; var n = new cc.Node();"
        "['onEnter', 'onExit', 'onEnterTransitionDidFinish', 'onExitTransitionDidStart']"
        "  .forEach(function (name) { n[name] = function () {"
        "    calls.push(name + ':' + Array.prototype.join.call(arguments)); }; });"
        "n");
    ASSERT_NE(node, nullptr);
    tessera::Scheduler* scheduler = node->getScheduler();
    ASSERT_NE(scheduler, nullptr);
    // The wrapper comes from scheduleFor autoreleased, so the test holds a reference of its own
    // for as long as it asks the scheduler about it.
    tessera::Retained<JSScheduleWrapper> wrapper(scheduleFor("n", scheduler));
    // Confirms the starting state. Without it, the check after the enter event could pass because
    // the timer had been running all along.
    EXPECT_TRUE(scheduler->isTargetPaused(wrapper.get()));

    shrinkingGC(cx());  // the tables and the proxy find the node's object after a move
    EXPECT_EQ(nodeEvent(node, tessera::kNodeOnEnter), 1);
    EXPECT_FALSE(scheduler->isTargetPaused(wrapper.get()));
    EXPECT_EQ(nodeEvent(node, tessera::kNodeOnExit), 1);
    EXPECT_TRUE(scheduler->isTargetPaused(wrapper.get()));
    EXPECT_EQ(nodeEvent(node, tessera::kNodeOnEnterTransitionDidFinish), 1);
    EXPECT_EQ(nodeEvent(node, tessera::kNodeOnExitTransitionDidStart), 1);
    // An action with no function of its own still answers 1, because the node has a script object.
    // The list below has only four entries, so nothing was called for it.
    EXPECT_EQ(nodeEvent(node, 9), 1);
    // The text after each colon is the arguments joined, so every handler received the single
    // argument 1.
    EXPECT_EQ(evalString("calls.join(' ')"),
              "onEnter:1 onExit:1 onEnterTransitionDidFinish:1 onExitTransitionDidStart:1");

    // The engine's own path: a running node sends its events itself.
    evalString("calls = []");
    node->onEnter();
    node->onExit();
    EXPECT_EQ(evalString("calls.join(' ')"), "onEnter:1 onExit:1");
}

TEST_F(EngineEventsTest, CleanupUnschedulesOnTheNodesAndTheDirectorsSchedulerAndForgets) {
    auto* node = nativeOf<tessera::Node>(
        "var called = false; var n = new cc.Node(); n.cleanup = function () { called = true; }; n");
    // The node gets a scheduler other than the director's, so timers of the same script object sit
    // on two schedulers. Cleanup has to search both: looking only at the node's own would leave
    // the second timer running.
    tessera::Retained<tessera::Scheduler> own(tessera::newAutoreleased<tessera::Scheduler>());
    node->setScheduler(own.get());
    tessera::Scheduler* shared = tessera::Director::getInstance()->getScheduler();
    // The wrappers and the node's scheduler are retained because the test still queries them after
    // cleanup has removed the wrappers from the tables.
    tessera::Retained<JSScheduleWrapper> onOwn(scheduleFor("n", own.get()));
    tessera::Retained<JSScheduleWrapper> onShared(scheduleFor("n", shared));
    JS::RootedObject object(cx(), objectOf("n"));
    // Both wrappers are listed under the one object. After cleanup the lookup gives null rather
    // than an empty array, and the function table is empty as well.
    ASSERT_EQ(JSScheduleWrapper::targetsForJSObject(object)->count(), 2u);

    EXPECT_EQ(nodeEvent(node, tessera::kNodeOnCleanup), 1);
    EXPECT_FALSE(own->hasTimersForTarget(onOwn.get()));
    EXPECT_FALSE(shared->hasTimersForTarget(onShared.get()));
    EXPECT_EQ(JSScheduleWrapper::targetsForJSObject(object), nullptr);
    EXPECT_EQ(JSScheduleWrapper::functionEntryCount(), 0u);
    // Unlike the enter and exit events, cleanup does not call a script function of the same name,
    // even though the node has one.
    EXPECT_EQ(evalString("called"), "false");
}

TEST_F(EngineEventsTest, EventsWithoutAScriptObjectOrOfIgnoredKindsDoNothing) {
    EXPECT_EQ(host()->dispatchEvent(nullptr), 0);
    tessera::Retained<tessera::Node> lone(tessera::newAutoreleased<tessera::Node>());
    // This node was made natively and never seen by a script, so it has no proxy and the event has
    // nowhere to go.
    EXPECT_EQ(nodeEvent(lone.get(), tessera::kNodeOnEnter), 0);
    auto* node = nativeOf<tessera::Node>(
        "var hits = 0; var n = new cc.Node();"
        "n.onEnter = n.onTouchBegan = n.onTouchesBegan = n.backClicked = n.onAccelerometer ="
        "  function () { ++hits; return true; }; n");
    tessera::ScriptEventCommonData editBox{1, "began", node, "EditBox"};
    const tessera::ScriptEvent ignored[] = {
        tessera::ScriptEvent(tessera::ScriptEventScheduleData{1, 0.5f, nullptr}),
        tessera::ScriptEvent(tessera::ScriptEventControlData{node, 1}),
        tessera::ScriptEvent(editBox),
    };
    // The loop copies each event because the array is const and dispatchEvent takes a pointer to a
    // mutable one.
    for (tessera::ScriptEvent event : ignored) {
        EXPECT_EQ(host()->dispatchEvent(&event), 0) << event.kind();
    }
    EXPECT_EQ(evalString("hits"), "0");
}

TEST_F(EngineEventsTest, ASingleTouchReachesOnTouchBeganAndOnlyTrueClaimsIt) {
    auto* layer = nativeOf<tessera::Node>(
        "var answer = true, seen = [], kept = null; var layer = new cc.Node();"
        "layer.onTouchBegan = function (t) { kept = t;"
        "  seen.push(t.getId() + '@' + JSON.stringify(t.getLocationInView())); return answer; };"
        "layer.onTouchEnded = function (t) { seen.push('ended ' + t.getId()); };"
        "layer");
    tessera::Retained<tessera::Touch> touch(tessera::newAutoreleased<tessera::Touch>());
    touch->setTouchInfo(3, 10, 20);
    // Each delivery builds a new event around the same native touch, so the calls differ only in
    // the phase and in what the script currently answers.
    auto deliver = [&](tessera::TouchPhase phase) {
        tessera::ScriptEvent event(tessera::ScriptEventTouchData{phase, layer, touch.get()});
        return host()->dispatchEvent(&event);
    };
    EXPECT_EQ(deliver(tessera::kTouchBegan), 1);
    EXPECT_EQ(js_proxy_for_native(touch.get()), nullptr);  // the pair lives for one delivery
    // The values 1 and 'yes' count as true in script conditions, but the touch is claimed only
    // when the handler returns the boolean true itself.
    evalString("answer = 1");
    EXPECT_EQ(deliver(tessera::kTouchBegan), 0);
    evalString("answer = 'yes'");
    EXPECT_EQ(deliver(tessera::kTouchBegan), 0);
    // The handler runs but returns undefined, so the answer is 0. A 0 for a single touch therefore
    // does not mean that nothing was called; the list below shows the call.
    EXPECT_EQ(deliver(tessera::kTouchEnded), 0);
    EXPECT_EQ(deliver(static_cast<tessera::TouchPhase>(7)), 0);  // no such phase: nothing is called
    EXPECT_EQ(evalString("seen.join(' ')"),
              "3@{\"x\":10,\"y\":20} 3@{\"x\":10,\"y\":20} 3@{\"x\":10,\"y\":20} ended 3");
    // A touch object kept from an earlier event has lost its native.
    JS::RootedValue result(cx());
    EXPECT_FALSE(eval("kept.getId()", &result));
    EXPECT_EQ(takeException(), "Invalid Native Object");
}

TEST_F(EngineEventsTest, MultipleTouchesArriveAsOneArray) {
    auto* layer = nativeOf<tessera::Node>(
        "var got = []; var layer = new cc.Node();"
        "layer.onTouchesMoved = function (touches) {"
        "  got.push(touches.length + ':' + touches.map(function (t) { return t.getId(); }).sort());"
        "  return true; };"
        "layer");
    // The ids are sorted in the script, so the check does not depend on the order in which the set
    // hands out its touches.
    tessera::Retained<tessera::Set> touches(tessera::Set::create());
    for (int id : {1, 2, 3}) {
        auto* touch = tessera::newAutoreleased<tessera::Touch>();
        touch->setTouchInfo(id, 1, 1);
        touches->addObject(touch);
    }
    tessera::ScriptEvent event(tessera::ScriptEventTouchesData{tessera::kTouchMoved, layer, touches.get()});
    EXPECT_EQ(host()->dispatchEvent(&event), 1);
    EXPECT_EQ(evalString("got.join()"), "3:1,2,3");
    // Every touch of the set must have lost its proxy once the event has been delivered, not just
    // the first or the last.
    for (tessera::Object* touch : *touches) {
        EXPECT_EQ(js_proxy_for_native(touch), nullptr);
    }
}

TEST_F(EngineEventsTest, TouchesForAScriptDelegateObject) {
    // The delegate is a plain script object with no native behind it, so it is handed to the host
    // directly instead of being found through a node.
    JS::RootedObject delegate(cx(), objectOf(
        "var got = []; ({ onTouchBegan: function (t) { got.push('began ' + t.getId()); return true; },"
        "  onTouchMoved: function (t) { got.push('moved'); },"
        "  onTouchesEnded: function (ts) { got.push('ended ' + ts.length); } })"));
    tessera::Retained<tessera::Touch> touch(tessera::newAutoreleased<tessera::Touch>());
    touch->setTouchInfo(8, 0, 0);
    // Starting from false makes sure that the true checked below was written by the call.
    JS::RootedValue result(cx(), JS::FalseValue());
    EXPECT_EQ(host()->sendTouchToJSObjectWithResult(tessera::kTouchBegan, touch.get(), delegate, &result), 1);
    EXPECT_TRUE(result.isBoolean() && result.toBoolean());
    // The handler returns nothing, yet the answer is 1: here the number reports the delivery, and
    // the handler's own value comes back only through the result argument of the other form.
    EXPECT_EQ(host()->sendTouchToJSObject(tessera::kTouchMoved, touch.get(), delegate), 1);
    tessera::Retained<tessera::Set> set(tessera::Set::create());
    set->addObject(touch.get());
    // A set is delivered to the plural function, onTouchesEnded, with all its touches in one
    // array, even when it holds just one.
    EXPECT_EQ(host()->sendTouchesToJSObject(tessera::kTouchEnded, set.get(), delegate), 1);
    EXPECT_EQ(evalString("got.join()"), "began 8,moved,ended 1");
    EXPECT_EQ(js_proxy_for_native(touch.get()), nullptr);
}

TEST_F(EngineEventsTest, KeysAndTheAccelerometer) {
    auto* layer = nativeOf<tessera::Node>(
        "var keys = [], sample = null; var layer = new cc.Node();"
        "layer.backClicked = function () { keys.push('back ' + arguments.length); };"
        "layer.menuClicked = function () { keys.push('menu ' + arguments.length); };"
        "layer.onAccelerometer = function (a) { sample = a; };"
        "layer");
    // Three action codes lead to only two calls, yet each dispatch answers 1. The handlers record
    // their argument count, which shows that they are called without arguments.
    for (int action : {1, 2, 3}) {
        tessera::ScriptEvent event(tessera::ScriptEventKeypadData{action, layer});
        EXPECT_EQ(host()->dispatchEvent(&event), 1);
    }
    EXPECT_EQ(evalString("keys.join()"), "back 0,menu 0");

    tessera::Acceleration acceleration{0.5, -1, 0.25, 12.5};
    // The event holds a pointer to the sample and no copy, so the acceleration has to outlive the
    // dispatch. Its values are exact in binary, which keeps the JSON text short and equal.
    tessera::ScriptEvent event(tessera::ScriptEventAccelerationData{layer, &acceleration});
    EXPECT_EQ(host()->dispatchEvent(&event), 1);
    EXPECT_EQ(evalString("JSON.stringify(sample)"), "{\"x\":0.5,\"y\":-1,\"z\":0.25,\"timestamp\":12.5}");
}

TEST_F(EngineEventsTest, MenuItemCallbacksUseSlotsOrTheProxysSideRecord) {
    // A bound class has two reserved slots; a script subclass's object has none.
    for (const char* make : {"new cc.Node()",
                             "(function () { function Item() { this.ctor(); }"
                             "  Item.prototype = Object.create(cc.Node.prototype); return new Item(); })()"}) {
        SCOPED_TRACE(make);
        evalString(std::string("var item = ") + make + "; var owner = {name: 'owner'}; var got = [];"
                   "function cb(sender) { got.push((this === item ? 'item' : this.name === 'owner' ? 'owner' : '?')"
                   "  + (sender === item ? '+item' : '+?')); }");
        JS::RootedObject item(cx(), objectOf("item"));
        auto* native = js_proxy_native_as<tessera::Node>(js_proxy_for_jsobject(item));
        // One event serves all the deliveries, since it names only the native. The callback and
        // its owner are looked up again on each dispatch, so changes to the slots take effect at
        // once.
        tessera::ScriptEvent event(tessera::ScriptEventMenuItemData{native});
        EXPECT_EQ(host()->dispatchEvent(&event), 1);  // no callback yet: nothing called

        JS::RootedValue callback(cx(), JS::ObjectValue(*objectOf("cb")));
        JS::RootedValue owner(cx(), JS::ObjectValue(*objectOf("owner")));
        // Slot 0 holds the function and slot 1 the object it is called on. The same two calls must
        // work for both kinds of item, with or without reserved slots of its own.
        ASSERT_TRUE(host()->storeReservedSlot(0, item, callback));
        ASSERT_TRUE(host()->storeReservedSlot(1, item, owner));
        evalString("owner = null; cb = null");  // only the slots keep them now
        shrinkingGC(cx());
        EXPECT_EQ(host()->dispatchEvent(&event), 1);
        JS::RootedValue undefined(cx());
        // With undefined in slot 1 there is no owner, and the item itself becomes "this". The
        // recorded texts are therefore "owner+item" for the first call and "item+item" for the
        // second.
        host()->storeReservedSlot(1, item, undefined);
        EXPECT_EQ(host()->dispatchEvent(&event), 1);
        EXPECT_EQ(evalString("got.join()"), "owner+item,item+item");
    }
}

TEST_F(EngineEventsTest, CallFunctionByNameNeedsAnObjectAndAFunction) {
    JS::RootedValue owner(cx(), JS::ObjectValue(*objectOf(
        "({ twice: function (x) { return 2 * x; }, nothing: undefined, notCallable: 3 })")));
    JS::RootedValue arg(cx(), JS::Int32Value(21));
    JS::RootedValue result(cx());
    EXPECT_TRUE(host()->callFunctionByName(owner, "twice", JS::HandleValueArray(arg), &result));
    EXPECT_EQ(result.toInt32(), 42);
    // A property that is absent, one that is undefined and one that holds a number all fail in the
    // same way, by returning false.
    EXPECT_FALSE(host()->callFunctionByName(owner, "missing", JS::HandleValueArray(arg), &result));
    EXPECT_FALSE(host()->callFunctionByName(owner, "nothing", JS::HandleValueArray(arg), &result));
    EXPECT_FALSE(host()->callFunctionByName(owner, "notCallable", JS::HandleValueArray(arg), &result));
    EXPECT_FALSE(JS_IsExceptionPending(cx()));  // reported and cleared by the call guard
    // A number is refused as owner right away, although script code can read properties from one.
    JS::RootedValue number(cx(), JS::Int32Value(1));
    EXPECT_FALSE(host()->callFunctionByName(number, "twice", JS::HandleValueArray(arg), &result));
}

}  // namespace
}  // namespace scripting_test
