#pragma once
// Holds every running action, grouped by target, and steps them once per frame (the director
// schedules it before every other per-frame update). Code run by a step may add or remove actions
// and targets, including the action being stepped and the target being visited: removals during
// the walk are absorbed by the running index and the two salvage flags, so nothing the walk still
// uses is freed under it. Main thread only.
#include <unordered_map>

#include "tessera/base/Object.h"
#include "tessera/base/ObjectArray.h"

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
    struct TargetEntry {
        ObjectArray* actions = nullptr;
        Object* target = nullptr;  // retained while the entry exists
        int actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
        TargetEntry* previous = nullptr;  // insertion order
        TargetEntry* next = nullptr;
    };

    TargetEntry* findEntry(const Object* target) const;
    void reserveActionSlot(TargetEntry* entry);
    void removeActionAtIndex(unsigned int index, TargetEntry* entry);
    void removeTargetEntry(TargetEntry* entry);

    std::unordered_map<const Object*, TargetEntry*> _targets;
    TargetEntry* _first = nullptr;
    TargetEntry* _last = nullptr;
    TargetEntry* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
};

}  // namespace tessera
