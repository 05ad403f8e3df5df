#include "tessera/actions/Show.h"

#include "tessera/actions/Hide.h"
#include "tessera/scene/Node.h"

namespace tessera {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

ActionInstant* Show::reverse() { return Hide::create(); }

Show* Show::clone() { return create(); }

}  // namespace tessera
