// The engine's events into scripts, and the host's call-by-name service.
#include <js/CallAndConstruct.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <vector>

#include "scripting/javascript/bindings/JSCallbackWrapper.h"
#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "tessera/base/Array.h"
#include "tessera/base/ScriptEvent.h"
#include "tessera/base/Set.h"
#include "tessera/director/Director.h"
#include "tessera/input/Acceleration.h"
#include "tessera/input/Touch.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"

namespace {

// Indexed directly by the node action in deliver(), so the order of the names has to match the
// numbering of the node actions. The range test there ends at kNodeOnExitTransitionDidStart, the
// last name here.
const char* const kNodeFunctions[] = {"onEnter", "onExit", "onEnterTransitionDidFinish",
                                      "onExitTransitionDidStart"};
const char* const kTouchFunctions[] = {"onTouchBegan", "onTouchMoved", "onTouchEnded",
                                       "onTouchCancelled"};
const char* const kTouchesFunctions[] = {"onTouchesBegan", "onTouchesMoved", "onTouchesEnded",
                                         "onTouchesCancelled"};

// A phase outside the four names no function.
const char* touchFunction(const char* const (&names)[4], tessera::TouchPhase phase) {
    int index = static_cast<int>(phase);
    return index >= 0 && index < 4 ? names[index] : nullptr;
}

// Looks the proxy up by the address of the tessera::Object base, as an untyped pointer. A native
// without a proxy gives null. The result is a bare pointer, so callers root it at once, before
// anything that could collect garbage.
JSObject* scriptObjectOf(tessera::Object* native) {
    js_proxy* proxy = js_proxy_for_native(static_cast<void*>(native));
    return proxy ? proxy->script_object.get() : nullptr;
}

// A touch's script object, made for one delivery.
JSObject* touchObject(JSContext* cx, tessera::Touch* touch) {
    js_proxy* proxy = js_get_or_create_proxy<tessera::Touch>(cx, touch);
    return proxy ? proxy->script_object.get() : nullptr;
}

// The cast to tessera::Object comes before the one to void*, because the untyped address is the
// lookup key and a base may sit at another address than the whole object. scriptObjectOf starts
// from the same base.
void dropTouch(tessera::Touch* touch) {
    js_remove_proxies_of_native(static_cast<void*>(static_cast<tessera::Object*>(touch)));
}

// The touches of a set as a script array, in the set's order (a failed store ends it).
JSObject* touchArray(JSContext* cx, tessera::Set* touches) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        return nullptr;
    }
    uint32_t index = 0;
    JS::RootedValue element(cx);
    for (tessera::Object* member : *touches) {
        auto* touch = dynamic_cast<tessera::Touch*>(member);
        JSObject* object = touch ? touchObject(cx, touch) : nullptr;
        // A member that is no Touch, or one whose script object could not be made, becomes null
        // and keeps its place: for touch, other, touch the script sees object, null, object.
        element.setObjectOrNull(object);
        if (!JS_SetElement(cx, array, index++, element)) {
            break;
        }
    }
    return array;
}

void dropTouches(tessera::Set* touches) {
    for (tessera::Object* member : *touches) {
        if (auto* touch = dynamic_cast<tessera::Touch*>(member)) {
            dropTouch(touch);
        }
    }
}

// The wrappers kept for a script object (retained while they are worked on).
std::vector<tessera::Retained<JSScheduleWrapper>> schedulesOf(JSObject* object) {
    // Copied out before use, as unscheduling or removing targets may release wrappers that the
    // target list holds. The Retained entries keep each one valid until the caller's loop is over.
    std::vector<tessera::Retained<JSScheduleWrapper>> wrappers;
    for (JSScheduleWrapper* wrapper :
         JSScheduleWrapper::wrappersIn(JSScheduleWrapper::targetsForJSObject(object))) {
        wrappers.emplace_back(wrapper);
    }
    return wrappers;
}

}  // namespace

// Calls the named function of owner and gives true only when the call itself went through. A
// missing or undefined property is a quiet false, so a script object may implement just the
// handlers it needs; a value that cannot be called gets as far as JS_CallFunctionName and fails
// there. On an early false, result stays as the caller set it, which callFunctionWithObject relies
// on.
bool ScriptingCore::callFunctionByName(JS::HandleValue owner, const char* name,
                                       const JS::HandleValueArray& args,
                                       JS::MutableHandleValue result) {
    JSContext* cx = _cx;
    if (cx == nullptr || !owner.isObject() || name == nullptr) {
        return false;
    }
    JS::RootedObject object(cx, &owner.toObject());
    // In place before the property is looked up, since a getter can already run script there.
    ScriptCallGuard guard(cx, object);
    bool found = false;
    if (!JS_HasProperty(cx, object, name, &found) || !found) {
        return false;
    }
    JS::RootedValue function(cx);
    if (!JS_GetProperty(cx, object, name, &function) || function.isUndefined()) {
        return false;
    }
    return JS_CallFunctionName(cx, object, name, args, result);
}

bool ScriptingCore::callFunctionByName(JS::HandleValue owner, const char* name,
                                       const JS::HandleValueArray& args) {
    if (_cx == nullptr) {
        return false;
    }
    JS::RootedValue result(_cx);
    return callFunctionByName(owner, name, args, &result);
}

bool ScriptingCore::callFunctionWithObject(tessera::Object* native, const char* name,
                                           JSObject* argument) {
    JSContext* cx = _cx;
    if (cx == nullptr || native == nullptr || name == nullptr) {
        return false;
    }
    // Rooted first: the argument arrives as a bare pointer, and the steps below may allocate and
    // so move or free it.
    JS::RootedObject argumentObject(cx, argument);
    JS::RootedValue owner(cx, JS::ObjectOrNullValue(scriptObjectOf(native)));
    if (owner.isNull()) {
        return false;
    }
    JS::RootedValue value(cx, JS::ObjectOrNullValue(argumentObject));
    // Starts as the number 0, which is no boolean, so a missing function or a failed call reads as
    // false. Only a script that returns exactly true gives true; a returned 1 does not count.
    JS::RootedValue result(cx, JS::Int32Value(0));
    callFunctionByName(owner, name, JS::HandleValueArray(value), &result);
    return result.isBoolean() && result.toBoolean();
}

namespace {

// The reserved slot that holds value slot `slot` (0 or 1): the frame's classes keep their proxy
// record before them.
uint32_t reservedIndex(int slot, JS::HandleObject object) {
    bool frameClass = (JS::GetClass(object)->flags & kJsbProxySlotFlag) != 0;
    return static_cast<uint32_t>(slot) + (frameClass ? kJsbFirstValueSlot : 0);
}

}  // namespace

bool ScriptingCore::storeReservedSlot(int slot, JS::HandleObject object, JS::HandleValue value) {
    if (!object || slot < 0 || slot > 1) {
        return false;
    }
    // Objects of a script subclass (paired through "ctor") are plain objects without slots.
    uint32_t index = reservedIndex(slot, object);
    // A plain object reserves 0 slots, so index 0 fails the test 0 < 0 and the value goes to the
    // proxy's side_slots. That array is indexed by slot itself, without the frame's offset. With
    // neither a reserved slot nor a proxy there is nowhere to keep the value, and the store
    // reports false.
    if (index < JSCLASS_RESERVED_SLOTS(JS::GetClass(object))) {
        JS::SetReservedSlot(object, index, value);
        return true;
    }
    js_proxy* proxy = js_proxy_for_jsobject(object);
    if (proxy == nullptr) {
        return false;
    }
    proxy->side_slots[slot] = value;
    return true;
}

// Makes the same choice between reserved slot and side_slots as storeReservedSlot. The two have to
// change together, or a value stored in one place would be sought in the other. A bad slot number,
// a null object or a missing proxy reads as undefined.
JS::Value ScriptingCore::loadReservedSlot(int slot, JS::HandleObject object) {
    if (!object || slot < 0 || slot > 1) {
        return JS::UndefinedValue();
    }
    uint32_t index = reservedIndex(slot, object);
    if (index < JSCLASS_RESERVED_SLOTS(JS::GetClass(object))) {
        return JS::GetReservedSlot(object, index);
    }
    js_proxy* proxy = js_proxy_for_jsobject(object);
    return proxy ? proxy->side_slots[slot].get() : JS::UndefinedValue();
}

int ScriptingCore::sendTouchesToJSObject(tessera::TouchPhase action, tessera::Set* touches,
                                         JS::HandleObject target) {
    JSContext* cx = _cx;
    if (cx == nullptr || touches == nullptr || !target) {
        return 1;
    }
    if (const char* name = touchFunction(kTouchesFunctions, action)) {
        JS::RootedValue owner(cx, JS::ObjectValue(*target));
        JS::RootedValue array(cx, JS::ObjectOrNullValue(touchArray(cx, touches)));
        callFunctionByName(owner, name, JS::HandleValueArray(array));
    }
    // Outside the phase test, so the touches lose their proxies even when the phase named no
    // function.
    dropTouches(touches);
    return 1;
}

int ScriptingCore::sendTouchToJSObject(tessera::TouchPhase action, tessera::Touch* touch, JS::HandleObject target) {
    if (_cx == nullptr) {
        return 1;
    }
    JS::RootedValue result(_cx);
    return sendTouchToJSObjectWithResult(action, touch, target, &result);
}

int ScriptingCore::sendTouchToJSObjectWithResult(tessera::TouchPhase action, tessera::Touch* touch,
                                                 JS::HandleObject target,
                                                 JS::MutableHandleValue result) {
    JSContext* cx = _cx;
    if (cx == nullptr || touch == nullptr || !target) {
        return 1;
    }
    if (const char* name = touchFunction(kTouchFunctions, action)) {
        JS::RootedValue owner(cx, JS::ObjectValue(*target));
        JS::RootedValue object(cx, JS::ObjectOrNullValue(touchObject(cx, touch)));
        callFunctionByName(owner, name, JS::HandleValueArray(object), result);
    }
    dropTouch(touch);
    return 1;
}

namespace {

// One delivery per kind of event; the kinds the host takes no part in are ignored.
int deliver(ScriptingCore& host, JSContext* cx, const tessera::ScriptEventNodeData& data) {
    if (data.node == nullptr) {
        return 0;
    }
    JS::RootedObject object(cx, scriptObjectOf(data.node));
    if (!object) {
        return 0;
    }
    int action = data.action;
    tessera::Node* node = data.node;
    JS::RootedValue owner(cx, JS::ObjectValue(*object));
    JS::RootedValue one(cx, JS::Int32Value(1));
    // The script function runs before the schedules are gathered below, so the list that is
    // resumed or paused already reflects what the function added or removed.
    if (action >= tessera::kNodeOnEnter && action <= tessera::kNodeOnExitTransitionDidStart) {
        host.callFunctionByName(owner, kNodeFunctions[action], JS::HandleValueArray(one));
    }
    tessera::Scheduler* scheduler = node ? node->getScheduler() : nullptr;
    if (action == tessera::kNodeOnEnter || action == tessera::kNodeOnExit) {
        // The node's script schedules follow it on and off the stage.
        if (scheduler != nullptr) {
            for (auto& wrapper : schedulesOf(object)) {
                if (action == tessera::kNodeOnEnter) {
                    scheduler->resumeTarget(wrapper.get());
                } else {
                    scheduler->pauseTarget(wrapper.get());
                }
            }
        }
    } else if (action == tessera::kNodeOnCleanup) {
        if (tessera::Array* calls = JSCallFuncWrapper::targetsOfNode(node)) {
            calls->removeAllObjects();
        }
        // Unscheduled where they run: the node's own scheduler, and the director's when
        // that is another one.
        tessera::Scheduler* shared = tessera::Director::getInstance()->getScheduler();
        for (auto& wrapper : schedulesOf(object)) {
            if (scheduler != nullptr) {
                scheduler->unscheduleAllCallbacksForTarget(wrapper.get());
            }
            if (shared != nullptr && shared != scheduler) {
                shared->unscheduleAllCallbacksForTarget(wrapper.get());
            }
        }
        // The targets are forgotten last: schedulesOf finds the wrappers through them, and
        // clearing them first would leave the callbacks scheduled.
        JSScheduleWrapper::removeAllTargetsOfJSObject(object);
    }
    return 1;
}

int deliver(ScriptingCore& host, JSContext* cx, const tessera::ScriptEventMenuItemData& data) {
    if (data.item == nullptr) {
        return 0;
    }
    JS::RootedObject item(cx, scriptObjectOf(data.item));
    if (!item) {
        return 0;
    }
    // Slot 0 holds the item's callback and slot 1 the object to use as this. Without a callback
    // the event still returns 1; without an object in slot 1 the item itself serves as this.
    JS::RootedValue callback(cx, host.loadReservedSlot(0, item));
    if (callback.isUndefined()) {
        return 1;
    }
    JS::RootedValue thisValue(cx, host.loadReservedSlot(1, item));
    JS::RootedObject self(cx, thisValue.isObject() ? &thisValue.toObject() : item.get());
    ScriptCallGuard guard(cx, item);
    JS::RootedValue argument(cx, JS::ObjectValue(*item));
    JS::RootedValue result(cx);
    JS_CallFunctionValue(cx, self, callback, JS::HandleValueArray(argument), &result);
    return 1;
}

int deliver(ScriptingCore& host, JSContext* cx, const tessera::ScriptEventTouchData& data) {
    if (data.nativeObject == nullptr || data.touch == nullptr) {
        return 0;
    }
    // Here the script's answer matters: 1 is returned only when the function gave true, so a
    // missing handler or a plain return leaves the touch unclaimed. The overload for a set of
    // touches returns 1 whatever the script said.
    bool claimed = false;
    if (const char* name = touchFunction(kTouchFunctions, data.action)) {
        JS::RootedObject touch(cx, touchObject(cx, data.touch));
        claimed = host.callFunctionWithObject(data.nativeObject, name, touch);
    }
    dropTouch(data.touch);
    return claimed ? 1 : 0;
}

int deliver(ScriptingCore& host, JSContext* cx, const tessera::ScriptEventTouchesData& data) {
    if (data.nativeObject == nullptr || data.touches == nullptr) {
        return 0;
    }
    if (const char* name = touchFunction(kTouchesFunctions, data.action)) {
        JS::RootedObject array(cx, touchArray(cx, data.touches));
        host.callFunctionWithObject(data.nativeObject, name, array);
    }
    dropTouches(data.touches);
    return 1;
}

int deliver(ScriptingCore& host, JSContext* cx, const tessera::ScriptEventKeypadData& data) {
    if (data.nativeObject == nullptr) {
        return 0;
    }
    JS::RootedValue owner(cx, JS::ObjectOrNullValue(scriptObjectOf(data.nativeObject)));
    if (owner.isNull()) {
        return 0;
    }
    // Another action calls nothing yet still returns 1; 0 is kept for a missing native or script
    // object.
    if (data.action == 1) {
        host.callFunctionByName(owner, "backClicked", JS::HandleValueArray::empty());
    } else if (data.action == 2) {
        host.callFunctionByName(owner, "menuClicked", JS::HandleValueArray::empty());
    }
    return 1;
}

int deliver(ScriptingCore& host, JSContext* cx, const tessera::ScriptEventAccelerationData& data) {
    if (data.nativeObject == nullptr || data.acceleration == nullptr) {
        return 0;
    }
    JS::RootedValue sample(cx, ccacceleration_to_jsval(cx, *data.acceleration));
    JS::RootedObject object(cx, sample.isObject() ? &sample.toObject() : nullptr);
    host.callFunctionWithObject(data.nativeObject, "onAccelerometer", object);
    return 1;
}

// Overload resolution prefers the plain functions above for a record type they match exactly, so
// this one catches only the kinds without their own. A new kind of record therefore compiles and
// returns 0 until an overload for it is added above dispatchEvent.
template <class Record>
int deliver(ScriptingCore&, JSContext*, const Record&) {
    return 0;
}

}  // namespace

int ScriptingCore::dispatchEvent(tessera::ScriptEvent* event) {
    JSContext* cx = _cx;
    if (event == nullptr || cx == nullptr) {
        return 0;
    }
    // The record held by the variant picks the overload, so there is no separate type code to keep
    // in step with the data.
    return std::visit([&](const auto& data) { return deliver(*this, cx, data); }, event->data);
}
