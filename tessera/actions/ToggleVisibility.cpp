#include "tessera/actions/ToggleVisibility.h"

#include "tessera/scene/Node.h"

namespace tessera {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

ActionInstant* ToggleVisibility::reverse() { return create(); }

ToggleVisibility* ToggleVisibility::clone() { return create(); }

}  // namespace tessera
