/*
 * Bridges engine callbacks to script: a wrapper roots a function, a `this` and an extra value, and
 * the engine's calls into it become script calls. Each stored value is tied to the VM generation
 * it was stored under, and a wrapper whose generation is no longer the host's calls nothing.
 * Schedule wrappers are also listed in two shared tables, one keyed by function and one by script
 * object, and removals keep the two in step. The first root or table entry made in a VM registers
 * a teardown listener, which unschedules the wrappers, empties the tables and then drops the
 * roots.
 */
#include "scripting/javascript/bindings/JSCallbackWrapper.h"

#include <js/CallAndConstruct.h>
#include <js/GCHashTable.h>
#include <js/RootingAPI.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "tessera/base/Array.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"

namespace {

// One list of wrappers of a table entry, with its insertion rank (the tables are walked in the
// order their entries were made).
struct ScheduleEntry {
    tessera::Retained<tessera::Array> wrappers;
    uint64_t order = 0;
};

}  // namespace

// The collector must not trace through the entry pointer, as an entry holds no script values of
// its own; the keys are still traced. The specialization has to come before the map type that uses
// it, and outside the unnamed namespace, which is why that namespace is closed and reopened around
// it.
template <>
struct JS::GCPolicy<ScheduleEntry*> : JS::IgnoreGCPolicy<ScheduleEntry*> {};

namespace {

// Keyed by the object's stable cell id: a lookup by its current address finds it after a move.
using ScheduleTable = JS::GCHashMap<JS::Heap<JSObject*>, ScheduleEntry*,
                                    js::MovableCellHasher<JS::Heap<JSObject*>>,
                                    js::SystemAllocPolicy>;

// Empty until the first add, because a persistent root needs a context to be made. While an entry
// exists its key is rooted through the table, so a listed function or object can't be collected.
std::optional<JS::PersistentRooted<ScheduleTable>> s_byFunction;
std::optional<JS::PersistentRooted<ScheduleTable>> s_byObject;
uint64_t s_nextOrder = 1;

// Never destroyed: the VM's last teardown runs at process exit, after function-local statics
// made later than the script engine are gone, and walks this set.
std::set<JSCallbackWrapper*>& liveWrappers() {
    static auto* wrappers = new std::set<JSCallbackWrapper*>;
    return *wrappers;
}

JSContext* hostContext() {
    return ScriptingCore::getInstance()->getContext();
}

unsigned int hostGeneration() {
    return ScriptingCore::getInstance()->vmGeneration();
}

// Entries in insertion order (their addresses stay valid while nothing is removed).
std::vector<std::pair<JSObject*, ScheduleEntry*>> entriesInOrder(
    std::optional<JS::PersistentRooted<ScheduleTable>>& table) {
    // A snapshot, so that callers can delete entries while they walk it; removing from the table
    // during a walk of its live range would invalidate the range.
    std::vector<std::pair<JSObject*, ScheduleEntry*>> entries;
    if (!table) {
        return entries;
    }
    for (auto r = table->get().all(); !r.empty(); r.popFront()) {
        entries.emplace_back(r.front().key().get(), r.front().value());
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    return entries;
}

ScheduleEntry* findEntry(std::optional<JS::PersistentRooted<ScheduleTable>>& table,
                         JSObject* key) {
    if (!table || key == nullptr) {
        return nullptr;
    }
    auto p = table->get().lookup(key);
    return p ? p->value() : nullptr;
}

void deleteEntry(std::optional<JS::PersistentRooted<ScheduleTable>>& table, JSObject* key) {
    if (!table) {
        return;
    }
    if (auto p = table->get().lookup(key)) {
        // The table holds plain pointers and frees nothing itself. The entry is read out before
        // remove(), after which p can't be used, and is deleted by hand.
        ScheduleEntry* entry = p->value();
        table->get().remove(p);
        delete entry;
    }
}

}  // namespace

// The VM's end for every wrapper: registered once per VM, when the first value is rooted.
struct JSCallbackWrapperRegistry {
    static void ensureTeardown() {
        static unsigned int registeredFor = 0;
        unsigned int generation = hostGeneration();
        // Generations are compared rather than a flag kept, so a later VM with a new generation
        // gets its own listener while repeated calls within one VM add nothing.
        if (registeredFor == generation) {
            return;
        }
        registeredFor = generation;
        ScriptingCore::getInstance()->addTeardownListener([] { teardown(); }).keep();
    }

    static void teardown() {
        // Schedules first: the schedulers let go of the wrappers and the tables empty.
        std::vector<tessera::Retained<JSCallbackWrapper>> live;
        // The set is copied into retained references first: unscheduling or emptying the tables
        // can release the last other reference to a wrapper, whose destructor erases it from the
        // set and would break a walk over the set itself.
        for (JSCallbackWrapper* wrapper : liveWrappers()) {
            live.emplace_back(wrapper);
        }
        for (auto& wrapper : live) {
            if (auto* schedule = dynamic_cast<JSScheduleWrapper*>(wrapper.get())) {
                if (tessera::Scheduler* scheduler = schedule->getScheduler()) {
                    scheduler->unscheduleAllCallbacksForTarget(schedule);
                }
            }
        }
        // Must come before the resets below: it deletes the entries, which resetting the tables
        // alone would leak.
        JSScheduleWrapper::removeAllTargets();
        s_byFunction.reset();
        s_byObject.reset();
        // The virtual call also reaches the extra root of schedule wrappers. Wrappers that the
        // engine still holds stay alive but have nothing left to call.
        for (auto& wrapper : live) {
            wrapper->dropRoots();
        }
    }
};

// -------------------------------------------------------------------------------------------------
// JSCallbackWrapper

JSCallbackWrapper::JSCallbackWrapper() {
    liveWrappers().insert(this);
}

JSCallbackWrapper::~JSCallbackWrapper() {
    liveWrappers().erase(this);
    // The derived part is already destroyed here, so this runs the base version only; a schedule
    // wrapper's own root went with its member.
    dropRoots();
}

size_t JSCallbackWrapper::liveCount() {
    return liveWrappers().size();
}

bool JSCallbackWrapper::isCurrent() const {
    // Generation 0 means that nothing was ever stored. A wrapper filled under generation 1 reads
    // as empty once the host reports 2, even if its slots are still set.
    return _generation != 0 && _generation == hostGeneration() && hostContext() != nullptr;
}

bool JSCallbackWrapper::store(std::optional<JS::PersistentRootedValue>& slot, JS::HandleValue value) {
    JSContext* cx = hostContext();
    if (cx == nullptr) {
        return false;
    }
    // All three slots are cleared before the new generation is recorded, otherwise old values
    // would pass as current. For example, a wrapper with a function from generation 1 that gets
    // only a new `this` in generation 2 then has an undefined function.
    if (!isCurrent()) {
        // Values of a VM that went: they are already unrooted.
        _function.reset();
        _this.reset();
        _extra.reset();
        _generation = hostGeneration();
    }
    JSCallbackWrapperRegistry::ensureTeardown();
    slot.emplace(cx, value);
    return true;
}

bool JSCallbackWrapper::setCallbackFunction(JS::HandleValue function) {
    return store(_function, function);
}

bool JSCallbackWrapper::setCallbackThis(JS::HandleValue thisValue) {
    return store(_this, thisValue);
}

bool JSCallbackWrapper::setExtraData(JS::HandleValue data) {
    return store(_extra, data);
}

JS::Value JSCallbackWrapper::getCallbackFunction() const {
    // The value comes back unrooted, so a caller must root it before doing anything that can
    // collect, as the call methods here do.
    return _function && isCurrent() ? _function->get() : JS::UndefinedValue();
}

JS::Value JSCallbackWrapper::getCallbackThis() const {
    return _this && isCurrent() ? _this->get() : JS::UndefinedValue();
}

JS::Value JSCallbackWrapper::getExtraData() const {
    return _extra && isCurrent() ? _extra->get() : JS::UndefinedValue();
}

void JSCallbackWrapper::dropRoots() {
    _function.reset();
    _this.reset();
    _extra.reset();
}

// -------------------------------------------------------------------------------------------------
// JSCallFuncWrapper

void JSCallFuncWrapper::invokeWithNode(tessera::Node* node) {
    if (!isCurrent()) {
        return;
    }
    tessera::Retained<JSCallFuncWrapper> keep(this);  // the call may release the action
    JSContext* cx = hostContext();
    JS::RootedValue function(cx, getCallbackFunction());
    JS::RootedValue thisValue(cx, getCallbackThis());
    // A `this` that isn't an object becomes a null object, and the function is then called without
    // one.
    JS::RootedObject self(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    ScriptCallGuard guard(cx, self);
    js_proxy* proxy = js_get_or_create_proxy<tessera::Node>(cx, node);
    JS::RootedValue nodeValue(cx, JS::NullValue());
    if (proxy != nullptr) {
        nodeValue.setObject(*proxy->script_object);
    }
    if (function.isUndefined()) {
        return;
    }
    JS::RootedValue extra(cx, getExtraData());
    JS::RootedValueArray<2> argv(cx);
    argv[0].set(nodeValue);
    argv[1].set(extra);
    JS::RootedValue result(cx);
    // An undefined extra value is left out rather than passed, so the script sees one argument. A
    // null extra value counts as set and gives two.
    unsigned count = extra.isUndefined() ? 1 : 2;
    JS_CallFunctionValue(cx, self, function, JS::HandleValueArray::subarray(argv, 0, count),
                         &result);
}

tessera::Array* JSCallFuncWrapper::targetsOfNode(tessera::Node*) {
    return nullptr;
}

// -------------------------------------------------------------------------------------------------
// JSScheduleWrapper

JSScheduleWrapper::JSScheduleWrapper() = default;

JSScheduleWrapper::~JSScheduleWrapper() = default;

void JSScheduleWrapper::setScheduler(tessera::Scheduler* scheduler) {
    _scheduler = scheduler;
}

JSObject* JSScheduleWrapper::getPureScriptTarget() const {
    return _pureScriptTarget && isCurrent() ? _pureScriptTarget->get() : nullptr;
}

bool JSScheduleWrapper::setPureScriptTarget(JS::HandleObject target) {
    JSContext* cx = hostContext();
    if (cx == nullptr) {
        return false;
    }
    // This root doesn't go through store(), so the listener has to be ensured here too; a
    // persistent root must not outlast its VM.
    JSCallbackWrapperRegistry::ensureTeardown();
    _pureScriptTarget.emplace(cx, target);
    return true;
}

void JSScheduleWrapper::dropRoots() {
    _pureScriptTarget.reset();
    JSCallbackWrapper::dropRoots();
}

void JSScheduleWrapper::onScheduledTick(float seconds) {
    if (!isCurrent()) {
        return;
    }
    tessera::Retained<JSScheduleWrapper> keep(this);  // the script may unschedule it
    JSContext* cx = hostContext();
    JS::RootedValue function(cx, getCallbackFunction());
    if (function.isNullOrUndefined()) {
        return;
    }
    JS::RootedValue thisValue(cx, getCallbackThis());
    JS::RootedObject self(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    ScriptCallGuard guard(cx, self);
    // The float widens exactly, so a step of 0.1f reaches the script as about 0.10000000149.
    // Canonicalizing matters for NaN, whose other bit patterns could be mistaken for a tagged
    // script value.
    JS::RootedValue elapsed(cx, JS::CanonicalizedDoubleValue(static_cast<double>(seconds)));
    JS::RootedValue result(cx);
    JS_CallFunctionValue(cx, self, function, JS::HandleValueArray(elapsed), &result);
}

void JSScheduleWrapper::update(float seconds) {
    if (!isCurrent()) {
        return;
    }
    tessera::Retained<JSScheduleWrapper> keep(this);
    JSContext* cx = hostContext();
    JS::RootedValue owner(cx, getCallbackThis());
    JS::RootedValue elapsed(cx, JS::CanonicalizedDoubleValue(static_cast<double>(seconds)));
    // The stored function plays no part here; only `this` matters.
    ScriptingCore::getInstance()->callFunctionByName(owner, "update", JS::HandleValueArray(elapsed));
}

namespace {

void addTarget(std::optional<JS::PersistentRooted<ScheduleTable>>& table, JSObject* key,
               JSScheduleWrapper* wrapper) {
    JSContext* cx = hostContext();
    if (cx == nullptr || key == nullptr || wrapper == nullptr) {
        return;
    }
    JSCallbackWrapperRegistry::ensureTeardown();
    if (!table) {
        table.emplace(cx, ScheduleTable());
    }
    ScheduleEntry* entry = findEntry(table, key);
    if (entry == nullptr) {
        entry = new ScheduleEntry;
        entry->wrappers = tessera::Retained<tessera::Array>(tessera::Array::create());
        // Later wrappers for the same key join the existing entry and keep its rank. A rank lost
        // to a failed insertion below leaves a gap, which is harmless because ranks are only
        // compared.
        entry->order = s_nextOrder++;
        // On allocation failure the new entry is freed and the wrapper is not listed; the caller
        // isn't told.
        if (!table->get().put(key, entry)) {
            delete entry;
            return;
        }
    }
    entry->wrappers->addObject(wrapper);
}

// Removes the given wrappers from the entry's array (each first occurrence, released) and deletes
// the entry when its array is then empty.
void removeFromEntry(std::optional<JS::PersistentRooted<ScheduleTable>>& table, JSObject* key,
                     ScheduleEntry* entry, const std::vector<JSScheduleWrapper*>& wrappers) {
    // Held separately because deleteEntry() frees the entry along with its reference. Callers must
    // not touch the entry after this function returns.
    tessera::Retained<tessera::Array> array = entry->wrappers;
    for (JSScheduleWrapper* wrapper : wrappers) {
        array->removeObject(wrapper);
    }
    if (array->count() == 0) {
        deleteEntry(table, key);
    }
}

}  // namespace

void JSScheduleWrapper::addTargetForFunction(JSObject* function, JSScheduleWrapper* wrapper) {
    addTarget(s_byFunction, function, wrapper);
}

tessera::Array* JSScheduleWrapper::targetsForFunction(JSObject* function) {
    ScheduleEntry* entry = findEntry(s_byFunction, function);
    return entry ? entry->wrappers.get() : nullptr;
}

void JSScheduleWrapper::addTargetForJSObject(JSObject* object, JSScheduleWrapper* wrapper) {
    addTarget(s_byObject, object, wrapper);
}

tessera::Array* JSScheduleWrapper::targetsForJSObject(JSObject* object) {
    ScheduleEntry* entry = findEntry(s_byObject, object);
    return entry ? entry->wrappers.get() : nullptr;
}

void JSScheduleWrapper::removeAllTargets() {
    for (auto* table : {&s_byFunction, &s_byObject}) {
        for (auto& [key, entry] : entriesInOrder(*table)) {
            // The array is taken over before its entry is deleted, so the wrappers are released
            // only once the table no longer lists them.
            tessera::Retained<tessera::Array> array = entry->wrappers;
            deleteEntry(*table, key);
            array->removeAllObjects();
        }
    }
}

void JSScheduleWrapper::removeTargetsFromPriority(int minPriority) {
    for (auto* table : {&s_byFunction, &s_byObject}) {
        for (auto& [key, entry] : entriesInOrder(*table)) {
            std::vector<JSScheduleWrapper*> collected;
            for (JSScheduleWrapper* wrapper : wrappersIn(entry->wrappers.get())) {
                // Timers go whatever their priority. With minPriority 0, an update schedule of
                // priority -1 stays and one of priority 0 goes.
                if (!wrapper->isUpdateSchedule() || wrapper->getPriority() >= minPriority) {
                    // Collected first and removed afterwards, since removing during the walk would
                    // shift the indexes.
                    collected.push_back(wrapper);
                }
            }
            removeFromEntry(*table, key, entry, collected);
        }
    }
}

void JSScheduleWrapper::removeAllTargetsOfJSObject(JSObject* object) {
    ScheduleEntry* own = findEntry(s_byObject, object);
    // An object without a list of its own leaves the function lists untouched.
    if (own == nullptr) {
        return;
    }
    // The object's list is held until the function lists are cleaned.
    tessera::Retained<tessera::Array> array = own->wrappers;
    deleteEntry(s_byObject, object);
    for (auto& [key, entry] : entriesInOrder(s_byFunction)) {
        std::vector<JSScheduleWrapper*> collected;
        for (JSScheduleWrapper* wrapper : wrappersIn(entry->wrappers.get())) {
            // Membership in the object's list decides, not the function. If objects O and P both
            // scheduled f through wrappers A and B, f's list is [A, B]; removing O leaves [B], and
            // f's entry stays.
            if (array->containsObject(wrapper)) {
                collected.push_back(wrapper);
            }
        }
        removeFromEntry(s_byFunction, key, entry, collected);
    }
    array->removeAllObjects();
}

void JSScheduleWrapper::removeTargetOfJSObject(JSObject* object, JSScheduleWrapper* wrapper) {
    // The object's list may hold the last reference, and the loop below still needs the wrapper.
    tessera::Retained<JSScheduleWrapper> keep(wrapper);
    if (ScheduleEntry* own = findEntry(s_byObject, object)) {
        removeFromEntry(s_byObject, object, own, {wrapper});
    }
    for (auto& [key, entry] : entriesInOrder(s_byFunction)) {
        if (entry->wrappers->containsObject(wrapper)) {
            removeFromEntry(s_byFunction, key, entry, {wrapper});
            break;
        }
    }
}

std::vector<JSScheduleWrapper*> JSScheduleWrapper::wrappersIn(tessera::Array* array) {
    std::vector<JSScheduleWrapper*> wrappers;
    if (array == nullptr) {
        return wrappers;
    }
    for (unsigned int i = 0; i < array->count(); ++i) {
        // The cast is unchecked, so the array must hold schedule wrappers only. The returned
        // pointers aren't retained and are good only while something else holds the wrappers.
        auto* wrapper = static_cast<JSScheduleWrapper*>(array->getObjectAtIndex(i));
        if (wrapper == nullptr) {
            break;
        }
        wrappers.push_back(wrapper);
    }
    return wrappers;
}

size_t JSScheduleWrapper::functionEntryCount() {
    // Counts distinct functions, not wrappers: three schedules of one function count as 1. Without
    // a table the answer is 0.
    return s_byFunction ? s_byFunction->get().count() : 0;
}

size_t JSScheduleWrapper::objectEntryCount() {
    return s_byObject ? s_byObject->get().count() : 0;
}
