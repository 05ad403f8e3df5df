/*
 * Makes the target invisible on update, skipping a null target; the reverse is a Show that is
 * handed no record of the node's earlier visibility.
 */
#include "tessera/actions/Hide.h"

#include "tessera/actions/Show.h"
#include "tessera/scene/Node.h"
#include "tessera/base/Create.h"

namespace tessera {

Hide* Hide::create() {
    return newAutoreleased<Hide>();
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ActionInstant* Hide::reverse() { return Show::create(); }

Hide* Hide::clone() { return create(); }

}  // namespace tessera
