#include "tessera/actions/ActionManager.h"

#include <cstdlib>

#include "tessera/actions/Action.h"
#include "tessera/base/Retained.h"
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
        entry->storage = ObjectArray{0, 4, static_cast<Object**>(std::calloc(4, sizeof(Object*))), 0};
        entry->actions = &entry->storage;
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
    _walks.removing(entry, entry->next);
    _targets.erase(entry->target.get());
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        _first = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    else
        _last = entry->previous;
    if (ObjectArray* actions = entry->actions) {
        object_array_remove_all(actions);
        std::free(actions->items - actions->front);
        entry->actions = nullptr;
    }
    Retained<Object> target = std::move(entry->target);  // released last, after the entry is gone
    delete entry;
}

void ActionManager::entryEmptied(TargetEntry* entry) {
    if (entry->visits == 0) removeTargetEntry(entry);
}

bool ActionManager::isSteppedOutside(const TargetEntry* entry, int index) const {
    for (const Visit* visit : _visits) {
        if (visit->entry == entry && visit->current && visit->index == index) return true;
    }
    return false;
}

void ActionManager::removeActionAtIndex(unsigned int index, TargetEntry* entry) {
    // Every walk in this entry keeps its place: the one stepping this very action learns that it
    // is gone (its own reference keeps it alive until the step returns).
    for (Visit* visit : _visits) {
        if (visit->entry != entry) continue;
        if (visit->current && visit->index == static_cast<int>(index)) visit->currentRemoved = true;
        if (visit->index >= static_cast<int>(index)) visit->index--;
    }
    object_array_remove_at(entry->actions, index, true);
    if (entry->actions->count == 0) entryEmptied(entry);
}

void ActionManager::removeAllActions() {
    // Releasing a target may remove any other entry, the next one included: the cursor moves on.
    WalkCursors<TargetEntry*>::Cursor next(_walks, _first);
    while (TargetEntry* entry = next.position) {
        next.position = entry->next;
        removeAllActionsFromTarget(entry->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Object* target) {
    if (!target) return;
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (Visit* visit : _visits) {
        if (visit->entry == entry && visit->current) visit->currentRemoved = true;
    }
    if (entry->actions) object_array_remove_all(entry->actions);
    entryEmptied(entry);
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
    WalkCursors<TargetEntry*>::Cursor next(_walks, _first);
    while (TargetEntry* entry = next.position) {
        Visit visit{entry};
        entry->visits++;
        _visits.push_back(&visit);
        if (!entry->paused) {
            // The count is read again before every step: steps may add or remove actions.
            for (visit.index = 0; entry->actions && visit.index < static_cast<int>(entry->actions->count);
                 visit.index++) {
                auto* action = static_cast<Action*>(entry->actions->items[visit.index]);
                // Empty slots, and actions whose step runs further out (this update was called from
                // inside it), are passed over.
                if (!action || (_visits.size() > 1 && isSteppedOutside(entry, visit.index))) continue;
                Retained<Action> running(action);  // alive until its step returns, whatever it removes
                visit.current = action;
                visit.currentRemoved = false;
                action->step(dt);
                if (!visit.currentRemoved && action->isDone()) {
                    action->stop();
                    // Removed from this entry at the running index: its original target may have
                    // changed meanwhile, and its stop may already have removed it.
                    if (!visit.currentRemoved) removeActionAtIndex(static_cast<unsigned>(visit.index), entry);
                }
                visit.current = nullptr;
            }
        }
        _visits.pop_back();
        entry->visits--;
        // Only now: the steps may have removed the entries after this one, or added new ones. Removing
        // this entry releases its target, whose destructor may remove the next one: the cursor follows.
        next.position = entry->next;
        if (entry->visits == 0 && (!entry->actions || entry->actions->count == 0)) removeTargetEntry(entry);
    }
}

}  // namespace tessera
