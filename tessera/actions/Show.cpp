/*
 * Sets the target visible when updated; it has no fields of its own, so a clone is simply a new
 * one, and its reverse is a Hide.
 */
#include "tessera/actions/Show.h"

#include "tessera/actions/Hide.h"
#include "tessera/scene/Node.h"
#include "tessera/base/Create.h"

namespace tessera {

Show* Show::create() {
    return newAutoreleased<Show>();
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

ActionInstant* Show::reverse() { return Hide::create(); }

Show* Show::clone() { return create(); }

}  // namespace tessera
