#pragma once
// A named piece of behaviour attached to one node and updated with it every frame. The node's
// component container calls the hooks; what a component does is up to its subclass.
#include <string>

#include "tessera/base/Object.h"

namespace tessera {

class Node;

class Component : public Object {
public:
    Component() = default;
    explicit Component(const std::string& name) : _name(name) {}

    const char* getName() const { return _name.c_str(); }
    void setName(const std::string& name) { _name = name; }
    // Not retained: the owner holds the component.
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }

    // Runs once the component has been added to its owner.
    virtual void onAdd() {}
    // Runs when the component is being removed from its owner.
    virtual void onRemove() {}

private:
    Node* _owner = nullptr;
    std::string _name;
};

}  // namespace tessera
