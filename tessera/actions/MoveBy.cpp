/*
 * Scales a fixed delta by time and applies it through `moveStacked`, using the positions recorded
 * by `startWithTarget`.
 */
#include "tessera/actions/MoveBy.h"

#include "tessera/actions/StackedPosition.h"
#include "tessera/base/Create.h"

namespace tessera {

MoveBy* MoveBy::create(float duration, const Point& deltaPosition) {
    return makeAutoreleased<MoveBy>(&MoveBy::initWithDuration, duration, deltaPosition);
}

bool MoveBy::initWithDuration(float duration, const Point& deltaPosition) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _positionDelta = deltaPosition;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Both begin at the node's position, so the first update sees no earlier movement.
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float time) {
    if (!_target) return;
    // The offset counts from the start, not from the last update: a delta of (100, 0) at time 0.25
    // gives (25, 0).
    moveStacked(_target, _startPosition, _previousPosition, _positionDelta * time);
}

MoveBy* MoveBy::clone() { return create(_duration, _positionDelta); }

MoveBy* MoveBy::reverse() { return create(_duration, -_positionDelta); }

}  // namespace tessera
