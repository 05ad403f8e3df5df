#include "tessera/actions/ActionManager.h"

#include <algorithm>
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
        entry->storage = ObjectArray{0, kInlineActionSlots, entry->inlineSlots, 0, 0, 0, 0};
        entry->actions = &entry->storage;
    } else if (entry->actions->count == entry->actions->capacity) {
        ObjectArray* actions = entry->actions;
        if (actions->items == entry->inlineSlots) {
            // Out of the entry's own slots: the array moves to the heap, where it can grow.
            auto** items = static_cast<Object**>(std::calloc(2 * kInlineActionSlots, sizeof(Object*)));
            std::copy(actions->items, actions->items + actions->count, items);
            actions->items = items;
            actions->capacity = 2 * kInlineActionSlots;
        } else {
            object_array_double_capacity(actions);
        }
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
        if (actions->items != entry->inlineSlots) std::free(actions->items - actions->front);
        entry->actions = nullptr;
    }
    Retained<Object> target = std::move(entry->target);  // released last, after the entry is gone
    delete entry;
}

bool ActionManager::isVisited(const TargetEntry* entry) const {
    for (const Visit* visit : _visits) {
        if (visit->entry == entry) return true;
    }
    return false;
}

void ActionManager::entryEmptied(TargetEntry* entry) {
    if (!isVisited(entry)) removeTargetEntry(entry);
}

bool ActionManager::isSteppedOutside(const TargetEntry* entry, int index) const {
    for (const Visit* visit : _visits) {
        // Once that action left the array, the walk's index names the slot before it, whose
        // action is not being stepped.
        if (visit->entry == entry && visit->current && !visit->currentRemoved && visit->index == index) return true;
    }
    return false;
}

void ActionManager::removeActionAtIndex(unsigned int index, TargetEntry* entry) {
    // Every walk in this entry keeps its place: the one stepping this very action learns that it
    // is gone and takes over the array's reference, which keeps it alive until the step returns.
    bool release = true;
    for (Visit* visit : _visits) {
        if (visit->entry != entry) continue;
        if (visit->current && !visit->currentRemoved && visit->index == static_cast<int>(index)) {
            visit->kept = adoptRetained(static_cast<Action*>(entry->actions->items[index]));
            visit->currentRemoved = true;
            release = false;
        }
        if (visit->index >= static_cast<int>(index)) visit->index--;
    }
    object_array_remove_at(entry->actions, index, release);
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
        if (visit->entry == entry && visit->current && !visit->currentRemoved) {
            visit->kept = visit->current;
            visit->currentRemoved = true;
        }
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
    // One visit record for the whole walk: it names the entry the walk is in.
    Visit visit;
    _visits.push_back(&visit);
    const bool nested = _visits.size() > 1;
    WalkCursors<TargetEntry*>::Cursor next(_walks, _first);
    while (TargetEntry* entry = next.position) {
        visit.entry = entry;
        if (!entry->paused) {
            // The count is read again before every step: steps may add or remove actions.
            for (visit.index = 0; entry->actions && visit.index < static_cast<int>(entry->actions->count);
                 visit.index++) {
                auto* action = static_cast<Action*>(entry->actions->items[visit.index]);
                // Empty slots, and actions whose step runs further out (this update was called from
                // inside it), are passed over.
                if (!action || (nested && isSteppedOutside(entry, visit.index))) continue;
                // Alive until its step returns, whatever it removes: a removal hands the array's
                // reference over to the visit.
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
                if (visit.currentRemoved) visit.kept = nullptr;
            }
        }
        visit.entry = nullptr;
        // Only now: the steps may have removed the entries after this one, or added new ones. Removing
        // this entry releases its target, whose destructor may remove the next one: the cursor follows.
        next.position = entry->next;
        if ((!entry->actions || entry->actions->count == 0) && !isVisited(entry)) removeTargetEntry(entry);
    }
    _visits.pop_back();
}

}  // namespace tessera
