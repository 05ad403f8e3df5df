// Scheduling from scripts: timers and per-frame updates of script functions, on behalf of a node
// (the node prototype's methods) or of any script object (the scheduler prototype's). Every
// schedule is a JSScheduleWrapper, which the scheduler sees as an ordinary target; the wrappers
// are found again through their two tables (by function and by the scheduling object).
#include <cmath>
#include <cstdint>
#include <limits>

#include "scripting/javascript/bindings/JSCallbackWrapper.h"
#include "scripting/javascript/bindings/manual/jsb_manual.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/scheduler/Timer.h"

namespace jsb::manual::scheduling {

namespace {

using tessera::Node;
using tessera::Scheduler;

// One selector serves the timers scheduled here. The scheduler therefore tells them apart by
// target, which is the wrapper, and unscheduling must pass this same selector together with the
// same wrapper.
const tessera::SEL_SCHEDULE kTick = schedule_selector(JSScheduleWrapper::onScheduledTick);

// Seconds as 32-bit floats.
bool toSeconds(JSContext* cx, JS::HandleValue value, float* out) {
    double d = 0;
    // The conversion may run a script's valueOf and throw; false means the exception is pending
    // and *out still holds the caller's default.
    if (!JS::ToNumber(cx, value, &d)) {
        return false;
    }
    *out = static_cast<float>(d);
    return true;
}

// Repeat counts: truncated to unsigned 32 bits, negative values (and NaN) giving 0.
bool toRepeat(JSContext* cx, JS::HandleValue value, unsigned int* out) {
    double d = 0;
    if (!JS::ToNumber(cx, value, &d)) {
        return false;
    }
    // Written as a negation so that NaN, which fails every comparison, also lands here. Examples:
    // -2 gives 0, 3.9 gives 3, and 1e12 gives 4294967295. The upper bound is tested because
    // casting a double too large for the type is undefined in C++.
    if (!(d > 0)) {
        *out = 0;
    } else if (d >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        *out = std::numeric_limits<uint32_t>::max();
    } else {
        *out = static_cast<unsigned int>(std::trunc(d));
    }
    return true;
}

// Compares identity, not content: two functions with the same source text are different, and two
// values that are not objects do not match even when equal.
bool sameObject(const JS::Value& a, JS::HandleValue b) {
    return a.isObject() && b.isObject() && &a.toObject() == &b.toObject();
}

// The wrapper of `owner` for `function`: the first of the owner's list that calls it, else a new
// one (autoreleased; the tables and the scheduler keep it) that `setup` fills before it is listed.
template <class Setup>
JSScheduleWrapper* findOrMake(JSContext* cx, JS::HandleObject owner, JS::HandleValue function, Setup&& setup) {
    // This search is what keeps one wrapper per pair of owner and function: scheduling the same
    // function again for the same owner reuses the wrapper, and `setup` is not run on it a second
    // time.
    for (JSScheduleWrapper* wrapper : JSScheduleWrapper::wrappersIn(JSScheduleWrapper::targetsForJSObject(owner))) {
        if (sameObject(wrapper->getCallbackFunction(), function)) {
            return wrapper;
        }
    }
    auto* wrapper = new JSScheduleWrapper();
    wrapper->autorelease();
    // The owner becomes the `this` of the callback, so a scheduled method runs on the object it
    // was scheduled for.
    JS::RootedValue self(cx, JS::ObjectValue(*owner));
    wrapper->setCallbackThis(self);
    wrapper->setCallbackFunction(function);
    setup(wrapper);
    // The function table is keyed by object, so a callback value that is not an object goes only
    // into the owner's table and cannot be found by function.
    if (function.isObject()) {
        JSScheduleWrapper::addTargetForFunction(&function.toObject(), wrapper);
    }
    JSScheduleWrapper::addTargetForJSObject(owner, wrapper);
    return wrapper;
}

// The list comes back by value, so callers can remove wrappers from the tables while they walk it.
// A value that is not an object gives an empty list, which makes the methods below do nothing for
// such a target.
std::vector<JSScheduleWrapper*> listOf(JS::HandleValue owner) {
    return owner.isObject() ? JSScheduleWrapper::wrappersIn(JSScheduleWrapper::targetsForJSObject(&owner.toObject()))
                            : std::vector<JSScheduleWrapper*>{};
}

// The node behind `this`. Its script object is the call's `this`, read from the call's rooted
// value where it is used: the conversions in between may run a script's valueOf and a
// collection that moves objects.
struct NodeThis {
    // Null means that `this` has no usable node; the methods check this before they use `this` as
    // an object.
    Node* node = nullptr;
};
// A node that is not null also proves that `this` is an object, which is why the callers may later
// use args.thisv().toObject() without testing it again.
NodeThis nodeThis(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) {
        return {};  // a node's script object is its `this` itself
    }
    return NodeThis{js_proxy_native_as<Node>(detail::this_proxy(cx, args))};
}

// The value of `owner`'s "update" when it has one; false when it has none or reading it failed
// (nothing is scheduled then).
bool updateFunction(JSContext* cx, JS::HandleObject owner, JS::MutableHandleValue out) {
    bool has = false;
    // The tests run in this order so that the property is read only if it exists. A getter that
    // throws is treated like a missing "update": the exception is cleared and the calling method
    // still succeeds.
    if (!JS_HasProperty(cx, owner, "update", &has) || !has || !JS_GetProperty(cx, owner, "update", out)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return true;
}

// The common last step of the timer methods. The wrapper is the scheduler's target and kTick the
// method called on it, and the wrapper then records which scheduler it was put on.
void scheduleTimer(Scheduler* scheduler, JSScheduleWrapper* wrapper, float interval, unsigned int repeat,
                   float delay, bool paused) {
    scheduler->scheduleCallbackForTarget(kTick, wrapper, interval, repeat, delay, paused);
    wrapper->setScheduler(scheduler);
}

// The per-frame counterpart of scheduleTimer. It needs no selector, since the scheduler takes the
// wrapper itself as the update target.
void scheduleUpdateOf(Scheduler* scheduler, JSScheduleWrapper* wrapper, int priority, bool paused) {
    scheduler->scheduleUpdateForTarget(wrapper, priority, paused);
    wrapper->setScheduler(scheduler);
}

// The node's per-frame update of its script object's "update" (both update methods).
bool scheduleNodeUpdate(JSContext* cx, const JS::CallArgs& args, const NodeThis& self, int priority,
                        bool setPriority) {
    // Set early so that the return for an object without "update" already has its result. The
    // return slot is separate from `this`, which is still read on the next line.
    args.rval().setUndefined();
    JS::RootedObject owner(cx, &args.thisv().toObject());
    JS::RootedValue function(cx);
    if (!updateFunction(cx, owner, &function)) {
        return true;
    }
    // Tells a wrapper made by this call from one found in the owner's list; the lambda runs only
    // for a new one.
    bool made = false;
    JSScheduleWrapper* wrapper = findOrMake(cx, owner, function, [&](JSScheduleWrapper* w) {
        w->setTargetNode(self.node);
        // Marks the wrapper as a per-frame update, which is how unscheduleUpdate picks it out
        // among the owner's timers.
        w->setUpdateSchedule(true);
        made = true;
    });
    // A new wrapper always gets a priority. One that already exists has its stored priority
    // replaced only when the script named one, so a plain scheduleUpdate leaves that field alone.
    if (made || setPriority) {
        wrapper->setPriority(priority);
    }
    // A node that is not running has its update scheduled as paused, so it does not tick before
    // the node is active.
    scheduleUpdateOf(self.node->getScheduler(), wrapper, priority, !self.node->isRunning());
    return true;
}

}  // namespace

// ---- on nodes ---------------------------------------------------------------------------------

bool schedule(JSContext* cx, const JS::CallArgs& args) {
    // The arguments are function, interval, repeat and delay, with only the function required.
    // schedule(f, 0.5, 3) gives interval 0.5, repeat 3 and delay 0; schedule(f) gives interval 0
    // and repeats forever.
    constexpr const char* kName = "js_CCNode_schedule";
    if (args.length() == 0) {
        return fail(cx, "wrong number of arguments");
    }
    NodeThis self = nodeThis(cx, args);
    if (self.node == nullptr) {
        return JSB_MANUAL_FAIL(cx, kName, kInvalidNative);
    }
    // Arguments past the delay are ignored.
    const unsigned argc = std::min(args.length(), 4u);
    float interval = 0, delay = 0;
    unsigned int repeat = tessera::kRepeatForever;
    // Each conversion is guarded by the argument count, so an omitted argument keeps its default.
    // An argument passed explicitly as undefined is converted and does not fall back to that
    // default.
    if (!args[0].isObject() || (argc >= 2 && !toSeconds(cx, args[1], &interval)) ||
        (argc >= 3 && !toRepeat(cx, args[2], &repeat)) || (argc >= 4 && !toSeconds(cx, args[3], &delay))) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    // The owner is rooted only after the conversions above, which may run script code and move
    // objects.
    JS::RootedObject owner(cx, &args.thisv().toObject());
    // The target node is stored on a new wrapper because unschedule finds wrappers by function and
    // then compares this node.
    JSScheduleWrapper* wrapper = findOrMake(cx, owner, args[0], [&](JSScheduleWrapper* w) { w->setTargetNode(self.node); });
    scheduleTimer(self.node->getScheduler(), wrapper, interval, repeat, delay, !self.node->isRunning());
    args.rval().setUndefined();
    return true;
}

// A timer with interval 0 and repeat 0, so that only the delay, the optional second argument,
// decides when it fires. The wrapper is shared with schedule: for one node and one function both
// methods reach the same one.
bool scheduleOnce(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_CCNode_scheduleOnce";
    if (args.length() == 0) {
        return fail(cx, "wrong number of arguments");
    }
    NodeThis self = nodeThis(cx, args);
    if (self.node == nullptr) {
        return JSB_MANUAL_FAIL(cx, kName, kInvalidNative);
    }
    float delay = 0;
    // The callback has to be an object, but whether it can be called is not tested here.
    if (!args[0].isObject() || (args.length() >= 2 && !toSeconds(cx, args[1], &delay))) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    JS::RootedObject owner(cx, &args.thisv().toObject());
    JSScheduleWrapper* wrapper = findOrMake(cx, owner, args[0], [&](JSScheduleWrapper* w) { w->setTargetNode(self.node); });
    scheduleTimer(self.node->getScheduler(), wrapper, 0, 0, delay, !self.node->isRunning());
    args.rval().setUndefined();
    return true;
}

// Like scheduleUpdate, but with a priority from the script, which also replaces the one stored on
// a wrapper that already exists.
bool scheduleUpdateWithPriority(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCNode_scheduleUpdateWithPriority";
    NodeThis self = nodeThis(cx, args);
    if (self.node == nullptr) {
        return JSB_MANUAL_FAIL(cx, kName, kInvalidNative);
    }
    if (args.length() != 1) {
        return fail_count(cx, args.length(), 1);
    }
    int32_t priority = 0;
    // Converted before anything is scheduled, so a bad priority leaves an earlier schedule as it
    // was.
    if (!jsval_to_int32(cx, args[0], &priority)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    return scheduleNodeUpdate(cx, args, self, priority, true);
}

// Uses priority 0; the false passed along keeps the stored priority of a wrapper that is already
// there.
bool scheduleUpdate(JSContext* cx, const JS::CallArgs& args) {
    NodeThis self = nodeThis(cx, args);
    if (self.node == nullptr) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCNode_scheduleUpdate", kInvalidNative);
    }
    if (args.length() != 0) {
        return fail_count(cx, args.length(), 0);
    }
    return scheduleNodeUpdate(cx, args, self, 0, false);
}

// Two targets may be updating for one node: the node itself, scheduled natively, and the wrapper
// for its script function. Each has to be unscheduled separately.
bool unscheduleUpdate(JSContext* cx, const JS::CallArgs& args) {
    NodeThis self = nodeThis(cx, args);
    if (self.node == nullptr) {
        return fail(cx, kInvalidNative);
    }
    if (args.length() != 0) {
        return fail_count(cx, args.length(), 0);
    }
    self.node->unscheduleUpdate();
    JS::RootedObject owner(cx, &args.thisv().toObject());
    for (JSScheduleWrapper* wrapper : JSScheduleWrapper::wrappersIn(JSScheduleWrapper::targetsForJSObject(owner))) {
        if (wrapper->isUpdateSchedule()) {
            // The scheduler is told first, while the owner's table still holds the wrapper;
            // removing it from the table first could drop a reference this call relies on.
            self.node->getScheduler()->unscheduleUpdateForTarget(wrapper);
            JSScheduleWrapper::removeTargetOfJSObject(owner, wrapper);
            // Leaves the loop right after the removal, so the walk does not go on once the table
            // has changed.
            break;
        }
    }
    args.rval().setUndefined();
    return true;
}

// Lenient about its arguments: a count other than one, or an argument that is not an object,
// returns undefined without an error. The count is tested even before the node is looked up.
bool unschedule(JSContext* cx, const JS::CallArgs& args) {
    args.rval().setUndefined();
    if (args.length() != 1) {
        return true;
    }
    NodeThis self = nodeThis(cx, args);
    if (self.node == nullptr) {
        return JSB_MANUAL_FAIL(cx, "js_CCNode_unschedule", kInvalidNative);
    }
    if (!args[0].isObject()) {
        return true;
    }
    JS::RootedObject owner(cx, &args.thisv().toObject());
    // The search starts from the function, which may be scheduled for several owners. If nodes A
    // and B both scheduled f, calling this on A passes over B's wrapper because its target node
    // differs.
    for (JSScheduleWrapper* wrapper :
         JSScheduleWrapper::wrappersIn(JSScheduleWrapper::targetsForFunction(&args[0].toObject()))) {
        if (wrapper->getTargetNode() == self.node) {
            self.node->getScheduler()->unscheduleCallbackForTarget(kTick, wrapper);
            JSScheduleWrapper::removeTargetOfJSObject(owner, wrapper);
            break;
        }
    }
    return true;
}

// Clears the native schedules of the node as well as those made from scripts, which hang on
// separate wrapper targets.
bool unscheduleAllCallbacks(JSContext* cx, const JS::CallArgs& args) {
    NodeThis self = nodeThis(cx, args);
    if (self.node == nullptr) {
        return fail(cx, kInvalidNative);
    }
    if (args.length() != 0) {
        return fail_count(cx, args.length(), 0);
    }
    self.node->unscheduleAllCallbacks();
    JS::RootedObject owner(cx, &args.thisv().toObject());
    // This loop must come before the tables are emptied, as the owner's list is the only way here
    // to find the wrappers the scheduler still has to drop.
    for (JSScheduleWrapper* wrapper : JSScheduleWrapper::wrappersIn(JSScheduleWrapper::targetsForJSObject(owner))) {
        self.node->getScheduler()->unscheduleAllCallbacksForTarget(wrapper);
    }
    JSScheduleWrapper::removeAllTargetsOfJSObject(owner);
    args.rval().setUndefined();
    return true;
}

// ---- on schedulers ----------------------------------------------------------------------------

namespace {

Scheduler* schedulerThis(JSContext* cx, const JS::CallArgs& args) {
    return this_native<Scheduler>(cx, args);
}

// The scheduler of `this` and the count check of the methods that check the native first.
Scheduler* checkedScheduler(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* loggedName) {
    // A null result means the error has already been reported, so callers just return false.
    // loggedName selects the reporting form that carries a method name; null selects the plain
    // message.
    Scheduler* scheduler = schedulerThis(cx, args);
    if (scheduler == nullptr) {
        if (loggedName != nullptr) {
            JSB_MANUAL_FAIL(cx, loggedName, kInvalidNative);
        } else {
            fail(cx, kInvalidNative);
        }
        return nullptr;
    }
    // Checked after the native, so a call that is wrong in both ways reports the invalid object.
    if (args.length() != count) {
        fail_count(cx, args.length(), count);
        return nullptr;
    }
    return scheduler;
}

// A target with no native behind it is rooted by its wrappers.
bool isPureScriptTarget(JS::HandleObject target) {
    // Covers two cases: an object that never had a proxy, and one whose proxy has no native object
    // now.
    js_proxy* proxy = js_proxy_for_jsobject(target);
    return proxy == nullptr || proxy->native_object == nullptr;
}

}  // namespace

// The arguments are target, priority and paused, the last two optional with 0 and false. The
// schedule belongs to the target and not to the scheduler object the method is called on.
bool scheduleUpdateForTarget(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_CCScheduler_scheduleUpdateForTarget";
    if (args.length() == 0) {
        return fail(cx, "wrong number of arguments");
    }
    Scheduler* scheduler = schedulerThis(cx, args);
    if (scheduler == nullptr) {
        return fail(cx, kInvalidNative);
    }
    if (!args[0].isObject()) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    args.rval().setUndefined();
    JS::RootedObject target(cx, &args[0].toObject());
    JS::RootedValue function(cx);
    // Read before the priority is converted, so a target without "update" returns undefined and
    // its other arguments are not examined.
    if (!updateFunction(cx, target, &function)) {
        return true;
    }
    int32_t priority = 0;
    bool paused = false;
    if (args.length() >= 2 && !jsval_to_int32(cx, args[1], &priority)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    if (args.length() >= 3) {
        // ToBoolean runs no script and cannot fail, so unlike the other arguments it needs no
        // error path.
        paused = JS::ToBoolean(args[2]);
    }
    JSScheduleWrapper* wrapper = findOrMake(cx, target, function, [&](JSScheduleWrapper* w) {
        w->setUpdateSchedule(true);
        // Decided only when the wrapper is made; scheduling again for the same target and function
        // keeps the earlier choice.
        if (isPureScriptTarget(target)) {
            w->setPureScriptTarget(target);
        }
    });
    // Set on found wrappers as well as new ones, so calling again with another priority, or with
    // none, overwrites the stored value.
    wrapper->setPriority(priority);
    scheduleUpdateOf(scheduler, wrapper, priority, paused);
    return true;
}

bool unscheduleUpdateForTarget(JSContext* cx, const JS::CallArgs& args) {
    Scheduler* scheduler = checkedScheduler(cx, args, 1, nullptr);
    if (scheduler == nullptr) {
        return false;
    }
    // For an argument that is not an object the list is empty and the call simply returns
    // undefined. The toObject() inside the loop is valid for the same reason.
    for (JSScheduleWrapper* wrapper : listOf(args[0])) {
        if (wrapper->isUpdateSchedule()) {
            scheduler->unscheduleUpdateForTarget(wrapper);
            JS::RootedObject target(cx, &args[0].toObject());
            JSScheduleWrapper::removeTargetOfJSObject(target, wrapper);
            break;
        }
    }
    args.rval().setUndefined();
    return true;
}

// The arguments are target, function, interval, repeat, delay and paused, the first two required.
// For (t, f, 1, 2, 0.5, true) the timer has interval 1, repeat 2 and delay 0.5, and starts paused.
bool scheduleCallbackForTarget(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_CCScheduler_schedule";
    if (args.length() < 2) {
        return fail(cx, "wrong number of arguments");
    }
    Scheduler* scheduler = schedulerThis(cx, args);
    if (scheduler == nullptr) {
        return fail(cx, kInvalidNative);
    }
    float interval = 0, delay = 0;
    unsigned int repeat = tessera::kRepeatForever;
    bool paused = false;
    const unsigned argc = args.length();
    // Target and function are tested before the numbers are converted, and nothing is scheduled
    // unless the whole chain succeeds.
    if (!args[0].isObject() || !args[1].isObject() || (argc >= 3 && !toSeconds(cx, args[2], &interval)) ||
        (argc >= 4 && !toRepeat(cx, args[3], &repeat)) || (argc >= 5 && !toSeconds(cx, args[4], &delay))) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    if (argc >= 6) {
        paused = JS::ToBoolean(args[5]);
    }
    JS::RootedObject target(cx, &args[0].toObject());
    JSScheduleWrapper* wrapper = findOrMake(cx, target, args[1], [&](JSScheduleWrapper* w) {
        // No target node is set here, unlike in the node methods; the wrapper is tied to its
        // target through the owner's table and, for a pure script object, through this root.
        if (isPureScriptTarget(target)) {
            w->setPureScriptTarget(target);
        }
    });
    scheduleTimer(scheduler, wrapper, interval, repeat, delay, paused);
    args.rval().setUndefined();
    return true;
}

bool unscheduleCallbackForTarget(JSContext* cx, const JS::CallArgs& args) {
    Scheduler* scheduler = checkedScheduler(cx, args, 2, nullptr);
    if (scheduler == nullptr) {
        return false;
    }
    // Searches the target's own list and compares functions, so the same function scheduled for
    // another target is left running.
    for (JSScheduleWrapper* wrapper : listOf(args[0])) {
        if (sameObject(wrapper->getCallbackFunction(), args[1])) {
            scheduler->unscheduleCallbackForTarget(kTick, wrapper);
            JS::RootedObject target(cx, &args[0].toObject());
            JSScheduleWrapper::removeTargetOfJSObject(target, wrapper);
            break;
        }
    }
    args.rval().setUndefined();
    return true;
}

bool unscheduleAllCallbacksForTarget(JSContext* cx, const JS::CallArgs& args) {
    Scheduler* scheduler = checkedScheduler(cx, args, 1, nullptr);
    if (scheduler == nullptr) {
        return false;
    }
    // Every wrapper is taken off the scheduler first; the tables are cleared afterwards in one
    // step instead of one removal per wrapper.
    for (JSScheduleWrapper* wrapper : listOf(args[0])) {
        scheduler->unscheduleAllCallbacksForTarget(wrapper);
    }
    // The list above tolerates a value that is not an object, but toObject() does not, so the test
    // is repeated here.
    if (args[0].isObject()) {
        JS::RootedObject target(cx, &args[0].toObject());
        JSScheduleWrapper::removeAllTargetsOfJSObject(target);
    }
    args.rval().setUndefined();
    return true;
}

// Clears the scheduler and then the wrapper tables for all owners. Tables left filled would let a
// later schedule call find a wrapper that the scheduler no longer runs.
bool schedulerUnscheduleAll(JSContext* cx, const JS::CallArgs& args) {
    Scheduler* scheduler = checkedScheduler(cx, args, 0, "js_tessera_CCScheduler_unscheduleAll");
    if (scheduler == nullptr) {
        return false;
    }
    scheduler->unscheduleAll();
    JSScheduleWrapper::removeAllTargets();
    args.rval().setUndefined();
    return true;
}

// The same minimum goes to the scheduler and to the wrapper tables, so that both are cut at one
// priority. The priorities stored by the update methods matter for this second step.
bool unscheduleAllCallbacksWithMinPriority(JSContext* cx, const JS::CallArgs& args) {
    constexpr const char* kName = "js_tessera_CCScheduler_unscheduleAllCallbacksWithMinPriority";
    Scheduler* scheduler = checkedScheduler(cx, args, 1, kName);
    if (scheduler == nullptr) {
        return false;
    }
    int32_t minimum = 0;
    if (!jsval_to_int32(cx, args[0], &minimum)) {
        return JSB_MANUAL_FAIL(cx, kName, kErrorProcessing);
    }
    scheduler->unscheduleAllCallbacksWithMinPriority(minimum);
    JSScheduleWrapper::removeTargetsFromPriority(minimum);
    args.rval().setUndefined();
    return true;
}

// A target may own several wrappers, for example one for its update and one for a timer, so
// pausing walks the whole list. A target without schedules is accepted and nothing happens.
bool pauseTarget(JSContext* cx, const JS::CallArgs& args) {
    Scheduler* scheduler = checkedScheduler(cx, args, 1, nullptr);
    if (scheduler == nullptr) {
        return false;
    }
    for (JSScheduleWrapper* wrapper : listOf(args[0])) {
        scheduler->pauseTarget(wrapper);
    }
    args.rval().setUndefined();
    return true;
}

// The reverse of pauseTarget over the same list; wrappers scheduled as paused are resumed by it
// too.
bool resumeTarget(JSContext* cx, const JS::CallArgs& args) {
    Scheduler* scheduler = checkedScheduler(cx, args, 1, nullptr);
    if (scheduler == nullptr) {
        return false;
    }
    for (JSScheduleWrapper* wrapper : listOf(args[0])) {
        scheduler->resumeTarget(wrapper);
    }
    args.rval().setUndefined();
    return true;
}

bool isTargetPaused(JSContext* cx, const JS::CallArgs& args) {
    Scheduler* scheduler = checkedScheduler(cx, args, 1, "js_tessera_CCScheduler_isTargetPaused");
    if (scheduler == nullptr) {
        return false;
    }
    std::vector<JSScheduleWrapper*> wrappers = listOf(args[0]);
    // Only the first wrapper is asked, since pauseTarget and resumeTarget treat a target's
    // wrappers alike. With no wrappers the answer is false, and the emptiness test also keeps
    // front() from being called on an empty list.
    args.rval().setBoolean(!wrappers.empty() && scheduler->isTargetPaused(wrappers.front()));
    return true;
}

}  // namespace jsb::manual::scheduling
