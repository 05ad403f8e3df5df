/*
 * Adds a chain of parabolas to a straight move. `startWithTarget` records the base position, and
 * each `update` works out the whole offset from it and hands that to `moveStacked`.
 */
#include "tessera/actions/JumpBy.h"

#include <cmath>

#include "tessera/actions/StackedPosition.h"
#include "tessera/base/Create.h"

namespace tessera {

JumpBy* JumpBy::create(float duration, const Point& position, float height, int jumps) {
    return keptAfterInit<JumpBy>(&JumpBy::initWithDuration, duration, position, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Point& position, float height, int jumps) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    if (jumps < 0) return false;
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _previousPosition = _startPosition = target->getPosition();
}

void JumpBy::update(float time) {
    if (!_target) return;
    // The fraction is the progress within the current jump. With 2 jumps, time 0.25 gives 0.5 and
    // 4 * 0.5 * 0.5 = 1, the full height; time 1 gives 0, so the target lands exactly on the
    // delta.
    const float frac = std::fmod(time * static_cast<float>(_jumps), 1.0f);
    const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * time;
    const float x = _delta.x * time;
    moveStacked(_target, _startPosition, _previousPosition, Point(x, y));
}

JumpBy* JumpBy::clone() { return create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() { return create(_duration, -_delta, _height, _jumps); }

}  // namespace tessera
