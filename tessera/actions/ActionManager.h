#pragma once
// Holds every running action, grouped by target, and steps them once per frame (the director
// schedules it before every other per-frame update). Code run by a step may add or remove actions
// and targets, including the action being stepped and the target being visited: removals during
// the walk are absorbed by the walk's running index, its hold on the action being stepped and a
// cursor on the next target, so nothing the walk still uses is freed under it. A step may even
// call update again: the nested walk leaves alone the actions whose steps are still running.
// Main thread only.
#include <unordered_map>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/ObjectArray.h"
#include "tessera/base/Retained.h"
#include "tessera/base/WalkCursors.h"

namespace tessera {

class Action;
class Node;
class Set;

class ActionManager : public Object {
public:
    ActionManager();
    // Removes every action (without stopping it) and releases every target.
    ~ActionManager() override;

    // Adds and starts the action. A new target entry takes `paused`; an existing one keeps its
    // state. A null action or target is ignored.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Object* target);
    // Finds the action under its original target. Removal releases without calling stop.
    void removeAction(Action* action);
    // The first action of the target with that tag (compared as the same 32 bits).
    void removeActionByTag(unsigned int tag, Object* target);
    Action* getActionByTag(unsigned int tag, const Object* target) const;
    // Paused actions included; 0 for an unknown target.
    unsigned int getNumberOfRunningActionsInTarget(const Object* target) const;

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    // Pauses every running target; returns the targets it paused (autoreleased).
    Set* pauseAllRunningActions();
    void resumeTargets(Set* targets);

    void update(float dt) override;

private:
    // The slots of a target's first actions live in its entry: most targets never run more at
    // once, and the walk then finds them on the entry's own cache line.
    static constexpr unsigned int kInlineActionSlots = 2;
    struct TargetEntry {
        // Points at `storage` once the first action came, so the walk reads the count and the
        // slots' address from the entry's own memory.
        ObjectArray* actions = nullptr;
        ObjectArray storage{};
        TargetEntry* next = nullptr;  // insertion order
        Retained<Object> target;
        bool paused = false;
        TargetEntry* previous = nullptr;
        Object* inlineSlots[kInlineActionSlots] = {};
    };
    // What one update is doing inside the entry it visits. An entry emptied while a walk is in it
    // stays until the last such walk leaves it.
    struct Visit {
        TargetEntry* entry = nullptr;
        int index = 0;                    // the running index; removals before it lower it
        Action* current = nullptr;        // the action whose step (or stop) is running
        bool currentRemoved = false;      // that action left the array meanwhile
        // The array's reference to `current` once it left the array: the step still running
        // keeps the action alive without a count change on every step.
        Retained<Action> kept;
    };

    TargetEntry* findEntry(const Object* target) const;
    void reserveActionSlot(TargetEntry* entry);
    void removeActionAtIndex(unsigned int index, TargetEntry* entry);
    void removeTargetEntry(TargetEntry* entry);
    // The array of `entry` lost every action.
    void entryEmptied(TargetEntry* entry);
    // A walk is inside the entry.
    bool isVisited(const TargetEntry* entry) const;
    // The action at `index` of `entry` is being stepped by a walk further out.
    bool isSteppedOutside(const TargetEntry* entry, int index) const;

    std::unordered_map<const Object*, TargetEntry*> _targets;
    TargetEntry* _first = nullptr;
    TargetEntry* _last = nullptr;
    std::vector<Visit*> _visits;  // innermost last
    WalkCursors<TargetEntry*> _walks;
};

}  // namespace tessera
