#include "tessera/actions/Hide.h"

#include "tessera/actions/Show.h"
#include "tessera/scene/Node.h"

namespace tessera {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ActionInstant* Hide::reverse() { return Show::create(); }

Hide* Hide::clone() { return create(); }

}  // namespace tessera
