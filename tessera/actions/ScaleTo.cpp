/*
 * Reads the target's scale at the start, stores the distance to the wanted scale on each axis, and
 * lets update add a growing share of it. startWithTarget must therefore come before update.
 * Subclasses can change the deltas after the start and keep this update.
 */
#include "tessera/actions/ScaleTo.h"

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    // The cast picks the three-float overload; the bare name would be ambiguous.
    return makeAutoreleased<ScaleTo>(static_cast<bool (ScaleTo::*)(float, float, float)>(&ScaleTo::initWithDuration),
                                     duration, scaleX, scaleY);
}

bool ScaleTo::initWithDuration(float duration, float scale) { return initWithDuration(duration, scale, scale); }

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    // From 2 to 0.5 the delta is -1.5, so update at time 0.5 sets 1.25.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float time) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
}

// The end scales are enough, as the copy takes its start from its own target.
ScaleTo* ScaleTo::clone() { return create(_duration, _endScaleX, _endScaleY); }

ScaleTo* ScaleTo::reverse() { return nullptr; }

}  // namespace tessera
