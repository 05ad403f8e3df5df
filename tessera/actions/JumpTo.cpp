/*
 * Turns an absolute end position into a JumpBy delta at each start, then leaves the motion to the
 * inherited `update`.
 */
#include "tessera/actions/JumpTo.h"

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    return keptAfterInit<JumpTo>(&JumpTo::initWithDuration, duration, position, height, jumps);
}

bool JumpTo::initWithDuration(float duration, const Point& position, float height, int jumps) {
    // The zero delta is a placeholder until `startWithTarget` fills in the real one.
    if (!JumpBy::initWithDuration(duration, Point(), height, jumps)) return false;
    _endPosition = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (!target) return;
    // Needs the `_startPosition` that the base call has just recorded, so that call comes first.
    _delta = _endPosition - _startPosition;
}

JumpTo* JumpTo::clone() { return create(_duration, _endPosition, _height, _jumps); }

JumpTo* JumpTo::reverse() { return nullptr; }

}  // namespace tessera
