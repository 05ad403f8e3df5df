#pragma once
// The step the position actions share, so that several of them (and anything else that moves
// the node) add up: each moves the node by its own increment since its previous update.
#include "tessera/base/Point.h"
#include "tessera/scene/Node.h"

namespace tessera {

// Whatever moved the target since `previous` was written is folded into `start`; the target is
// then put at start + offset, which becomes the new `previous`.
inline void moveStacked(Node* target, Point& start, Point& previous, const Point& offset) {
    const Point current = target->getPosition();
    start = start + (current - previous);
    const Point position = start + offset;
    target->setPosition(position);
    previous = position;
}

}  // namespace tessera
