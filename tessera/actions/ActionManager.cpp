#include "tessera/actions/ActionManager.h"

#include "tessera/actions/Action.h"
#include "tessera/base/Set.h"
#include "tessera/scene/Node.h"

namespace tessera {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetEntry* ActionManager::findEntry(const Object* target) const {
    auto found = _targets.find(target);
    return found == _targets.end() ? nullptr : found->second;
}

void ActionManager::reserveActionSlot(TargetEntry* entry) {
    if (!entry->actions) {
        entry->actions = object_array_new(4);
    } else if (entry->actions->count == entry->actions->capacity) {
        object_array_double_capacity(entry->actions);
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        entry = new TargetEntry();
        entry->paused = paused;
        target->retain();
        entry->target = target;
        entry->previous = _last;
        if (_last)
            _last->next = entry;
        else
            _first = entry;
        _last = entry;
        _targets.emplace(target, entry);
    }
    reserveActionSlot(entry);
    object_array_append(entry->actions, action);
    action->startWithTarget(target);
}

void ActionManager::removeTargetEntry(TargetEntry* entry) {
    // Unlink first: releasing the actions or the target runs destructors that may come back here.
    _targets.erase(entry->target);
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        _first = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    else
        _last = entry->previous;
    object_array_free(&entry->actions);
    Object* target = entry->target;
    delete entry;
    target->release();
}

void ActionManager::removeActionAtIndex(unsigned int index, TargetEntry* entry) {
    Object* action = entry->actions->items[index];
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        // It is being stepped: keep it alive until its step returns.
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    object_array_remove_at(entry->actions, index, true);
    if (entry->actionIndex >= static_cast<int>(index)) entry->actionIndex--;
    if (entry->actions->count == 0) {
        if (entry == _currentTarget)
            _currentTargetSalvaged = true;
        else
            removeTargetEntry(entry);
    }
}

void ActionManager::removeAllActions() {
    for (TargetEntry* entry = _first; entry;) {
        TargetEntry* next = entry->next;
        removeAllActionsFromTarget(entry->target);
        entry = next;
    }
}

void ActionManager::removeAllActionsFromTarget(Object* target) {
    if (!target) return;
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    if (entry->actions && entry->currentAction && !entry->currentActionSalvaged &&
        object_array_contains(entry->actions, entry->currentAction)) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    if (entry->actions) object_array_remove_all(entry->actions);
    if (entry == _currentTarget)
        _currentTargetSalvaged = true;
    else
        removeTargetEntry(entry);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* entry = findEntry(action->getOriginalTarget());
    if (!entry || !entry->actions) return;
    unsigned int index = object_array_index_of(entry->actions, action);
    if (index != kObjectArrayNotFound) removeActionAtIndex(index, entry);
}

void ActionManager::removeActionByTag(unsigned int tag, Object* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry || !entry->actions) return;
    for (unsigned int i = 0; i < entry->actions->count; ++i) {
        auto* action = static_cast<Action*>(entry->actions->items[i]);
        if (static_cast<unsigned int>(action->getTag()) == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, entry);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(unsigned int tag, const Object* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry || !entry->actions) return nullptr;
    for (unsigned int i = 0; i < entry->actions->count; ++i) {
        auto* action = static_cast<Action*>(entry->actions->items[i]);
        if (static_cast<unsigned int>(action->getTag()) == tag) return action;
    }
    return nullptr;
}

unsigned int ActionManager::getNumberOfRunningActionsInTarget(const Object* target) const {
    TargetEntry* entry = findEntry(target);
    return entry && entry->actions ? entry->actions->count : 0;
}

void ActionManager::pauseTarget(Object* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Object* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

Set* ActionManager::pauseAllRunningActions() {
    Set* paused = Set::create();
    for (TargetEntry* entry = _first; entry; entry = entry->next) {
        if (!entry->paused) {
            entry->paused = true;
            paused->addObject(entry->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(Set* targets) {
    if (!targets) return;
    for (Object* target : *targets) resumeTarget(target);
}

void ActionManager::update(float dt) {
    for (TargetEntry* entry = _first; entry;) {
        _currentTarget = entry;
        _currentTargetSalvaged = false;
        if (!entry->paused) {
            // The count is read again before every step: steps may add or remove actions.
            for (entry->actionIndex = 0;
                 entry->actions && entry->actionIndex < static_cast<int>(entry->actions->count);
                 entry->actionIndex++) {
                entry->currentAction = static_cast<Action*>(entry->actions->items[entry->actionIndex]);
                if (!entry->currentAction) continue;
                entry->currentActionSalvaged = false;
                entry->currentAction->step(dt);
                if (entry->currentActionSalvaged) {
                    // Removed during its own step: drop the reference that kept it alive.
                    entry->currentAction->release();
                } else if (entry->currentAction->isDone()) {
                    entry->currentAction->stop();
                    Action* finished = entry->currentAction;
                    entry->currentAction = nullptr;
                    removeAction(finished);
                }
                entry->currentAction = nullptr;
            }
        }
        // Only now: the step may have removed the entries after this one.
        TargetEntry* next = entry->next;
        if (_currentTargetSalvaged && (!entry->actions || entry->actions->count == 0)) removeTargetEntry(entry);
        entry = next;
    }
    _currentTarget = nullptr;
}

}  // namespace tessera
