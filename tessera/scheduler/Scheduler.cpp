/*
 * Drives the update hooks and timed callbacks of its targets, frame by frame. Update targets sit
 * in three lists, for negative, zero and positive priority, walked in that order; timers are
 * grouped in one record per target and run afterwards. Tables lead from a target to its place in
 * these lists. Callbacks may schedule and unschedule during a frame: update entries are then only
 * marked and swept at the end, while timers leave at once, the running one being kept alive by its
 * record until its call returns.
 */
#include "tessera/scheduler/Scheduler.h"

#include <algorithm>

namespace tessera {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

// ---- timers ----

void Scheduler::scheduleCallbackForTarget(SEL_SCHEDULE callback, Object* target, float interval, bool paused) {
    scheduleCallbackForTarget(callback, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::scheduleCallbackForTarget(SEL_SCHEDULE callback, Object* target, float interval,
                                          unsigned int repeat, float delay, bool paused) {
    // A null callback or target is ignored.
    if (!callback || !target) return;
    TimerRecord* record;
    auto found = _timerTable.find(target);
    if (found == _timerTable.end()) {
        _timerRecords.push_back(TimerRecord{});
        auto it = std::prev(_timerRecords.end());
        it->target = target;
        // The paused argument counts only when the target gets its first timer; later timers share
        // the state the record already has.
        it->paused = paused;
        it->timers.reserve(10);
        // The table keeps the record's iterator and the frame loop keeps its address, so records
        // must not move when others are added.
        _timerTable.emplace(target, it);
        record = &*it;
    } else {
        record = &*found->second;
        for (const Retained<Timer>& timer : record->timers) {
            if (timer->getCallback() == callback) {
                // Scheduling the same callback again changes only the interval; the new repeat
                // count and delay are not applied.
                timer->setInterval(interval);
                return;
            }
        }
    }
    Retained<Timer> timer = adoptRetained(new Timer());
    timer->initWithTarget(target, callback, interval, repeat, delay, this);
    record->timers.push_back(std::move(timer));
}

void Scheduler::removeTimerRecord(TimerList::iterator record) {
    _timerWalks.removing(record, std::next(record));
    // The record leaves every table before its timers and its target go: their destructors may
    // come back here.
    Retained<Object> target = std::move(record->target);
    // Declared after the target, so destroyed before it: the timers go while the reference to
    // their target is still held.
    std::vector<Retained<Timer>> timers = std::move(record->timers);
    _timerTable.erase(target.get());
    _timerRecords.erase(record);
}

void Scheduler::unscheduleCallbackForTarget(SEL_SCHEDULE callback, Object* target) {
    if (!target || !callback) return;
    auto found = _timerTable.find(target);
    if (found == _timerTable.end()) return;
    TimerRecord& record = *found->second;
    for (size_t i = 0; i < record.timers.size(); ++i) {
        if (record.timers[i]->getCallback() != callback) continue;
        Retained<Timer> timer = std::move(record.timers[i]);
        record.timers.erase(record.timers.begin() + static_cast<long>(i));
        // The running timer is still inside its own update, so the record takes over the
        // reference; any other timer is released on the next line.
        if (timer == record.currentTimer && !record.salvagedTimer) record.salvagedTimer = std::move(timer);
        timer.reset();
        // Steps back so that the frame loop's increment lands on the right timer. With A, B, C and
        // B running at index 1, removing B makes the index 0, and the increment leads to 1, where
        // C now is.
        if (record.timerIndex >= static_cast<int>(i)) record.timerIndex--;
        if (record.timers.empty()) {
            // The frame loop is still using this record, so it is only flagged here and removed
            // after the loop over its timers.
            if (_currentTarget == &record)
                _currentTargetSalvaged = true;
            else
                removeTimerRecord(found->second);
        }
        return;
    }
}

Timer* Scheduler::timerForCallback(SEL_SCHEDULE callback, const Object* target) const {
    auto found = _timerTable.find(target);
    if (found == _timerTable.end()) return nullptr;
    for (const Retained<Timer>& timer : found->second->timers)
        if (timer->getCallback() == callback) return timer;
    return nullptr;
}

// ---- per-frame updates ----

void Scheduler::priorityIn(PriorityList& list, Object* target, int priority, bool paused) {
    // Before the first entry of strictly greater priority: equal priorities keep their order.
    auto greater = list.lastOfPriority.upper_bound(priority);
    // lastOfPriority gives the end of each run of equal priorities. With 1, 1, 3 in the list, a
    // new 2 or a new 1 goes right after the second 1.
    auto pos = greater == list.lastOfPriority.begin() ? list.entries.begin() : std::next(std::prev(greater)->second);
    auto entry = list.entries.insert(pos, UpdateEntry{Retained<Object>(target), priority, paused, false});
    list.lastOfPriority.insert_or_assign(priority, entry);
    _updateTable.emplace(target, UpdateRecord{&list, entry});
}

void Scheduler::appendIn(PriorityList& list, Object* target, bool paused) {
    // Priority 0 needs no ordering, so these entries are never recorded in lastOfPriority.
    list.entries.push_back(UpdateEntry{Retained<Object>(target), 0, paused, false});
    _updateTable.emplace(target, UpdateRecord{&list, std::prev(list.entries.end())});
}

void Scheduler::scheduleUpdateForTarget(Object* target, int priority, bool paused) {
    if (!target) return;
    // A target has at most one update entry; for one already scheduled, the priority and paused
    // arguments are not applied.
    auto found = _updateTable.find(target);
    if (found != _updateTable.end()) {
        // Already scheduled (perhaps marked for deletion in this very frame): keep the entry.
        found->second.entry->markedForDeletion = false;
        return;
    }
    if (priority == 0)
        appendIn(_updates0List, target, paused);
    else if (priority < 0)
        priorityIn(_updatesNegList, target, priority, paused);
    else
        priorityIn(_updatesPosList, target, priority, paused);
}

void Scheduler::removeUpdateEntry(UpdateRecord record) {
    // Released last, once the entry is gone from the list and the table: its destructor may come
    // back here.
    Retained<Object> target = std::move(record.entry->target);
    PriorityList& list = *record.list;
    list.walks.removing(record.entry, std::next(record.entry));
    auto last = list.lastOfPriority.find(record.entry->priority);
    // Keeps lastOfPriority pointing at a live entry. With 1, 1, 3, removing the second 1 makes the
    // first the last of its run, while removing the 3 drops that priority from the map.
    if (last != list.lastOfPriority.end() && last->second == record.entry) {
        if (record.entry != list.entries.begin() && std::prev(record.entry)->priority == record.entry->priority)
            last->second = std::prev(record.entry);
        else
            list.lastOfPriority.erase(last);
    }
    list.entries.erase(record.entry);
    _updateTable.erase(target.get());
}

void Scheduler::unscheduleUpdateForTarget(const Object* target) {
    if (!target) return;
    auto found = _updateTable.find(target);
    if (found == _updateTable.end()) return;
    // During a frame the entry stays in its list and holds its target until the final sweep; the
    // mark keeps it from being called.
    if (_updateHashLocked)
        found->second.entry->markedForDeletion = true;
    else
        removeUpdateEntry(found->second);
}

// ---- all of a target, everything ----

void Scheduler::unscheduleAllCallbacksForTarget(Object* target) {
    if (!target) return;
    auto found = _timerTable.find(target);
    if (found != _timerTable.end()) {
        TimerRecord& record = *found->second;
        // A callback may unschedule its own target: the running timer gets an extra reference
        // here, or clearing the vector could destroy it in mid-call.
        if (record.currentTimer && !record.salvagedTimer &&
            std::find(record.timers.begin(), record.timers.end(), record.currentTimer) != record.timers.end()) {
            record.salvagedTimer = record.currentTimer;
        }
        // The swap empties the record before the timers are released at the end of the statement.
        std::vector<Retained<Timer>>().swap(record.timers);
        if (_currentTarget == &record)
            _currentTargetSalvaged = true;
        else
            removeTimerRecord(found->second);
    }
    unscheduleUpdateForTarget(target);
}

// Timers have no priority and are all removed, whatever the minimum. A minimum of 5 also removes
// updates of 5 and above; -1 removes those of -1, of 0 and all positive ones.
void Scheduler::unscheduleAllCallbacksWithMinPriority(int minPriority) {
    // Releasing a target may run a destructor that unschedules any other target, the next one
    // included: the cursors move on past whatever is removed.
    WalkCursors<TimerList::iterator>::Cursor next(_timerWalks, _timerRecords.begin());
    while (next.position != _timerRecords.end()) {
        auto it = next.position;
        next.position = std::next(it);
        unscheduleAllCallbacksForTarget(it->target);
    }
    auto sweep = [this](PriorityList& list, int min) {
        WalkCursors<UpdateList::iterator>::Cursor next(list.walks, list.entries.begin());
        while (next.position != list.entries.end()) {
            auto it = next.position;
            next.position = std::next(it);
            if (it->priority >= min) unscheduleUpdateForTarget(it->target);
        }
    };
    if (minPriority < 0) sweep(_updatesNegList, minPriority);
    if (minPriority <= 0) sweep(_updates0List, INT_MIN);
    sweep(_updatesPosList, minPriority);
}

void Scheduler::unscheduleAll() { unscheduleAllCallbacksWithMinPriority(INT_MIN); }

// ---- pausing ----

void Scheduler::pauseTarget(Object* target) {
    if (!target) return;
    if (auto t = _timerTable.find(target); t != _timerTable.end()) t->second->paused = true;
    if (auto u = _updateTable.find(target); u != _updateTable.end()) u->second.entry->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
    if (!target) return;
    if (auto t = _timerTable.find(target); t != _timerTable.end()) t->second->paused = false;
    if (auto u = _updateTable.find(target); u != _updateTable.end()) u->second.entry->paused = false;
}

bool Scheduler::isTargetPaused(Object* target) {
    if (!target) return false;
    // A target's timer record answers first; its update entry is asked only when it has no timers.
    // An unknown target counts as not paused.
    if (auto t = _timerTable.find(target); t != _timerTable.end()) return t->second->paused;
    if (auto u = _updateTable.find(target); u != _updateTable.end()) return u->second.entry->paused;
    return false;
}

// ---- the frame ----

void Scheduler::update(float dt) {
    _updateHashLocked = true;
    if (_timeScale != 1.0f) dt *= _timeScale;

    // Each next entry is read before the call; removals are only marked while locked.
    for (PriorityList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        WalkCursors<UpdateList::iterator>::Cursor next(list->walks, list->entries.begin());
        while (next.position != list->entries.end()) {
            auto it = next.position;
            next.position = std::next(it);
            // Both flags are read just before the call, so a target paused or unscheduled by an
            // earlier one is already skipped in this frame.
            if (!it->paused && !it->markedForDeletion) it->target->update(dt);
        }
    }

    WalkCursors<TimerList::iterator>::Cursor nextRecord(_timerWalks, _timerRecords.begin());
    while (nextRecord.position != _timerRecords.end()) {
        auto it = nextRecord.position;
        TimerRecord& record = *it;
        // Tells the unschedule methods which record is in use and must not be removed under the
        // loop.
        _currentTarget = &record;
        _currentTargetSalvaged = false;
        if (!record.paused) {
            // Index and size are read afresh on each turn, because a callback may add or remove
            // timers of this same target.
            for (record.timerIndex = 0; record.timerIndex < static_cast<int>(record.timers.size());
                 ++record.timerIndex) {
                Timer* timer = record.timers[static_cast<size_t>(record.timerIndex)];
                record.currentTimer = timer;
                timer->update(dt);
                // Removed during its own call: the salvage reference goes now.
                if (record.salvagedTimer == timer) record.salvagedTimer.reset();
                record.currentTimer = nullptr;
            }
        }
        // Read only now (the timers may have added records); removing this record releases its
        // target, whose destructor may remove the next one, which moves the cursor on.
        nextRecord.position = std::next(it);
        // Both conditions are needed: a callback that removed the last timer may have scheduled a
        // new one since, and then the record stays.
        if (_currentTargetSalvaged && record.timers.empty()) removeTimerRecord(it);
    }

    // The sweep comes after the timers, so that entries marked by timer callbacks are removed in
    // the same frame.
    for (PriorityList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        WalkCursors<UpdateList::iterator>::Cursor next(list->walks, list->entries.begin());
        while (next.position != list->entries.end()) {
            auto it = next.position;
            next.position = std::next(it);
            if (it->markedForDeletion) removeUpdateEntry(_updateTable.at(it->target));
        }
    }

    // From here on, unscheduling an update removes its entry at once.
    _updateHashLocked = false;
    _currentTarget = nullptr;
}

}  // namespace tessera
