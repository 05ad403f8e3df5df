/*
 * Computes a MoveBy delta from the end position at each start; `update` and `reverse` are
 * inherited and work on that delta.
 */
#include "tessera/actions/MoveTo.h"

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

MoveTo* MoveTo::create(float duration, const Point& position) {
    return makeAutoreleased<MoveTo>(&MoveTo::initWithDuration, duration, position);
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    // A node at (30, 0) sent to (100, 0) gets (70, 0). Before the first start the delta is still
    // zero.
    _positionDelta = _endPosition - target->getPosition();
}

MoveTo* MoveTo::clone() { return create(_duration, _endPosition); }

}  // namespace tessera
