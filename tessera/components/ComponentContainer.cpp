/*
 * Keeps a node's components in a dictionary keyed by name and passes updates on to them through
 * visit. The dictionary does not exist until the first add of a component, so the other methods
 * check for it. A component's owner pointer is set when it joins and cleared after its onRemove
 * hook, and visit uses it to tell who still belongs.
 */
#include "tessera/components/ComponentContainer.h"

#include <vector>

#include "tessera/base/Dictionary.h"
#include "tessera/base/Retained.h"
#include "tessera/components/Component.h"
#include "tessera/scene/Node.h"

namespace tessera {

ComponentContainer::ComponentContainer(Node* owner) : _owner(owner) {}

ComponentContainer::~ComponentContainer() = default;

Component* ComponentContainer::get(const char* name) const {
    if (!name || !_components) return nullptr;
    return dynamic_cast<Component*>(_components->objectForKey(std::string(name)));
}

bool ComponentContainer::add(Component* component) {
    if (!component) return false;
    if (!_components) {
        _components = Dictionary::create();
        _owner->scheduleUpdate();
    }
    // A name already taken refuses the newcomer before its owner is set or its hook runs; the
    // existing component stays.
    if (get(component->getName())) return false;
    // Owner and entry are in place before onAdd, so the hook can use its node and be found by
    // name.
    component->setOwner(_owner);
    _components->setObject(component, std::string(component->getName()));
    component->onAdd();
    return true;
}

bool ComponentContainer::remove(const char* name) {
    if (!name || isEmpty()) return false;
    Component* component = get(name);
    if (!component) return false;
    // Alive through its hook even when the dictionary held the last reference.
    Retained<Component> keep(component);
    // The hook runs while the owner is still set and the entry still in the dictionary.
    component->onRemove();
    component->setOwner(nullptr);
    _components->removeObjectForKey(std::string(name));
    return true;
}

void ComponentContainer::removeAll() {
    if (!_components) return;
    // Each round asks for the first element afresh, so no link is followed that a hook may have
    // changed. Unlike in remove, the entry has already left when onRemove runs.
    while (DictElement* element = _components->firstElement()) {
        // The dictionary's reference may be the last, so the object is held until its hook has
        // run.
        Retained<Object> entry(element->getObject());
        _components->removeObjectForElement(element);
        if (auto* component = dynamic_cast<Component*>(entry.get())) {
            component->onRemove();
            component->setOwner(nullptr);
        }
    }
    _owner->unscheduleUpdate();
}

void ComponentContainer::visit(float dt) {
    if (!_components) return;
    // Over a snapshot: an update may add or remove components, its own or another's.
    // One removed meanwhile is skipped.
    std::vector<Retained<Component>> snapshot;
    snapshot.reserve(_components->count());
    for (DictElement* e = _components->firstElement(); e; e = e->getNext()) {
        // The unchecked cast relies on add, which stores nothing but components.
        snapshot.emplace_back(static_cast<Component*>(e->getObject()));
    }
    for (auto& component : snapshot) {
        // Removal clears the owner, which is what this test detects. A component added during the
        // loop is not in the snapshot and waits for the next visit.
        if (component->getOwner() == _owner) component->update(dt);
    }
}

bool ComponentContainer::isEmpty() const { return !_components || _components->count() == 0; }

}  // namespace tessera
