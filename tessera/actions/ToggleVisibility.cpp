/*
 * Inverts a node's visible flag on each update, holding no state of its own, so a clone or a
 * reverse is simply another toggle.
 */
#include "tessera/actions/ToggleVisibility.h"

#include "tessera/scene/Node.h"
#include "tessera/base/Create.h"

namespace tessera {

ToggleVisibility* ToggleVisibility::create() {
    return newAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

ActionInstant* ToggleVisibility::reverse() { return create(); }

ToggleVisibility* ToggleVisibility::clone() { return create(); }

}  // namespace tessera
