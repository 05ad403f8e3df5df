#pragma once
// The components of one node, by name. The owner's per-frame update is scheduled when the first
// component arrives and unscheduled by removeAll. Main thread only.
#include "tessera/base/Retained.h"

namespace tessera {

class Component;
class Dictionary;
class Node;

class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner);
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;
    virtual ~ComponentContainer();

    // Null for a null name, an unknown one, or an entry that is not a Component.
    virtual Component* get(const char* name) const;
    // False (nothing changes) when a component of that name is already there.
    virtual bool add(Component* component);
    // False when no component is stored under exactly that name.
    virtual bool remove(const char* name);
    virtual void removeAll();
    // Every component's update, in the order they were added.
    virtual void visit(float dt);
    bool isEmpty() const;

private:
    Retained<Dictionary> _components;  // made by the first add
    Node* _owner;
};

}  // namespace tessera
