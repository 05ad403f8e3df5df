#pragma once
// The casts the loaders make for every property of a node.
#include <typeinfo>

#include "tessera/scene/Node.h"

namespace tessera::extension {

// The node as a T (null when it is not one): a node of exactly that class is taken without the
// walk through the class tree a dynamic_cast makes, any other by dynamic_cast.
template <typename T>
T* nodeAs(tessera::Node* node) {
    if (node && typeid(*node) == typeid(T)) return static_cast<T*>(node);
    return dynamic_cast<T*>(node);
}

}  // namespace tessera::extension
