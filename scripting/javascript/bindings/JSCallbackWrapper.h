#pragma once
// The small native objects that stand between engine callbacks and script functions: they hold a
// script function, the object to use as `this` and one extra value, and expose the native entry
// points the engine calls (a scheduler selector, the per-frame update, a call-function action's
// member function).
//
// Every held value is rooted while the wrapper lives, and at most until the VM it belongs to goes:
// a VM shutdown unschedules every schedule wrapper, empties the schedule tables and drops the
// roots of every live wrapper first, so wrappers the engine still holds afterwards call nothing.
#include <jsapi.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Array;
class Node;
class Scheduler;
}  // namespace tessera

class JSCallbackWrapper : public tessera::Object {
public:
    JSCallbackWrapper();
    ~JSCallbackWrapper() override;

    // Store the value (rooted with the wrapper). False when the host has no VM.
    bool setCallbackFunction(JS::HandleValue function);
    bool setCallbackThis(JS::HandleValue thisValue);
    bool setExtraData(JS::HandleValue data);
    // The values; undefined when never set or after the VM they belonged to went.
    JS::Value getCallbackFunction() const;
    JS::Value getCallbackThis() const;
    JS::Value getExtraData() const;

    // Live wrappers (tests and diagnostics).
    static size_t liveCount();

protected:
    friend struct JSCallbackWrapperRegistry;

    // Whether the values belong to the host's current VM.
    bool isCurrent() const;
    // Drops every root (VM shutdown).
    virtual void dropRoots();

private:
    bool store(std::optional<JS::PersistentRootedValue>& slot, JS::HandleValue value);

    std::optional<JS::PersistentRootedValue> _function;
    std::optional<JS::PersistentRootedValue> _this;
    std::optional<JS::PersistentRootedValue> _extra;
    unsigned int _generation = 0;
};

// The target of a call-function action made by a script: calls the function with the node that
// runs the action (and the extra value when one is set).
class JSCallFuncWrapper : public JSCallbackWrapper {
public:
    void invokeWithNode(tessera::Node* node);

    // Call-function wrappers are kept in no table: always null.
    static tessera::Array* targetsOfNode(tessera::Node* node);
};

// The target of every timer and per-frame update a script schedules. Two process-wide tables find
// the wrappers again: by the scheduled function and by the script object that scheduled it; their
// arrays retain the wrappers.
class JSScheduleWrapper : public JSCallbackWrapper {
public:
    JSScheduleWrapper();
    ~JSScheduleWrapper() override;

    // The timer selector: calls the function with the elapsed seconds, on `this` when one is set.
    void onScheduledTick(float seconds);
    // The per-frame update: calls the property "update" of `this`, looked up every frame.
    void update(float seconds) override;

    // The native node whose script object scheduled this wrapper (not retained); null for
    // schedules made through the scheduler's script methods.
    tessera::Object* getTargetNode() const { return _targetNode; }
    void setTargetNode(tessera::Object* node) { _targetNode = node; }
    // A scheduled script object with no native behind it (rooted while set).
    JSObject* getPureScriptTarget() const;
    bool setPureScriptTarget(JS::HandleObject target);
    int getPriority() const { return _priority; }
    void setPriority(int priority) { _priority = priority; }
    bool isUpdateSchedule() const { return _isUpdateSchedule; }
    void setUpdateSchedule(bool update) { _isUpdateSchedule = update; }
    // The scheduler this wrapper was handed to (retained); a VM shutdown unschedules it there.
    tessera::Scheduler* getScheduler() const { return _scheduler.get(); }
    void setScheduler(tessera::Scheduler* scheduler);

    static void addTargetForFunction(JSObject* function, JSScheduleWrapper* wrapper);
    static tessera::Array* targetsForFunction(JSObject* function);
    static void addTargetForJSObject(JSObject* object, JSScheduleWrapper* wrapper);
    static tessera::Array* targetsForJSObject(JSObject* object);
    // Every wrapper leaves both tables.
    static void removeAllTargets();
    // Keeps only the update schedules with a priority below `minPriority`.
    static void removeTargetsFromPriority(int minPriority);
    // Every wrapper of the object leaves both tables.
    static void removeAllTargetsOfJSObject(JSObject* object);
    // The wrapper leaves the object's list and the first function list that holds it.
    static void removeTargetOfJSObject(JSObject* object, JSScheduleWrapper* wrapper);

    // The wrappers of a table array, up to its first null element.
    static std::vector<JSScheduleWrapper*> wrappersIn(tessera::Array* array);

    // Entries of the two tables (tests and diagnostics).
    static size_t functionEntryCount();
    static size_t objectEntryCount();

protected:
    void dropRoots() override;

private:
    tessera::Object* _targetNode = nullptr;
    std::optional<JS::PersistentRootedObject> _pureScriptTarget;
    int _priority = 0;
    bool _isUpdateSchedule = false;
    tessera::Retained<tessera::Scheduler> _scheduler;
};
