#pragma once
// Per-frame updates of targets in priority order and per-target timers, run once per frame by the
// director. Removals made while the scheduler walks its lists are deferred (update entries) or
// salvaged (the running timer and its record), so nothing is freed while it is being walked; every
// walk keeps its next position in a cursor that removals move on, so releasing a target whose
// destructor unschedules the next one is safe. Main thread only.
#include <climits>
#include <list>
#include <map>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"
#include "tessera/base/WalkCursors.h"
#include "tessera/scheduler/Timer.h"

namespace tessera {

class Scheduler : public Object {
public:
    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    void scheduleCallbackForTarget(SEL_SCHEDULE callback, Object* target, float interval, unsigned int repeat,
                                   float delay, bool paused);
    void scheduleCallbackForTarget(SEL_SCHEDULE callback, Object* target, float interval, bool paused);
    void unscheduleCallbackForTarget(SEL_SCHEDULE callback, Object* target);

    void scheduleUpdateForTarget(Object* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const Object* target);

    void unscheduleAllCallbacksForTarget(Object* target);
    void unscheduleAllCallbacksWithMinPriority(int minPriority);
    void unscheduleAll();

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target);

    void update(float dt) override;

    // Introspection for the engine and its tests.
    bool hasUpdateForTarget(const Object* target) const { return _updateTable.count(target) != 0; }
    bool hasTimersForTarget(const Object* target) const { return _timerTable.count(target) != 0; }
    // The timer of `callback` on `target`, or null.
    Timer* timerForCallback(SEL_SCHEDULE callback, const Object* target) const;

private:
    struct UpdateEntry {
        Retained<Object> target;
        int priority;
        bool paused;
        bool markedForDeletion;
    };
    using UpdateList = std::pmr::list<UpdateEntry>;
    // One of the three update lists with the walks under way over it, and the last entry of each
    // priority in it (a new entry goes after the last one of its priority or below, found without
    // walking the list).
    struct PriorityList {
        explicit PriorityList(std::pmr::memory_resource* pool) : entries(pool), lastOfPriority(pool) {}
        UpdateList entries;
        std::pmr::map<int, UpdateList::iterator> lastOfPriority;
        WalkCursors<UpdateList::iterator> walks;
    };
    struct UpdateRecord {
        PriorityList* list;
        UpdateList::iterator entry;
    };
    struct TimerRecord {
        Retained<Object> target;
        std::vector<Retained<Timer>> timers;
        int timerIndex = 0;
        Timer* currentTimer = nullptr;  // the timer whose update is running
        // Holds the running timer once it has left `timers` during its own update, until it returns.
        Retained<Timer> salvagedTimer;
        bool paused = false;
    };
    using TimerList = std::list<TimerRecord>;

    void priorityIn(PriorityList& list, Object* target, int priority, bool paused);
    void appendIn(PriorityList& list, Object* target, bool paused);
    void removeUpdateEntry(UpdateRecord record);
    void removeTimerRecord(TimerList::iterator record);

    float _timeScale = 1.0f;
    // The update entries and their table take their nodes from here: scheduling and unscheduling
    // many targets reuses freed nodes instead of going to the heap for each.
    std::pmr::unsynchronized_pool_resource _updatePool;
    PriorityList _updatesNegList{&_updatePool};
    PriorityList _updates0List{&_updatePool};
    PriorityList _updatesPosList{&_updatePool};
    std::pmr::unordered_map<const Object*, UpdateRecord> _updateTable{&_updatePool};
    // Timer records in insertion order, found by target.
    TimerList _timerRecords;
    std::unordered_map<const Object*, TimerList::iterator> _timerTable;
    WalkCursors<TimerList::iterator> _timerWalks;
    TimerRecord* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    bool _updateHashLocked = false;
};

}  // namespace tessera
