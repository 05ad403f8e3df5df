/*
 * Reduces the target's skew at the start, stores the turn to each wanted angle, and lets update
 * interpolate from the reduced start.
 */
#include "tessera/actions/SkewTo.h"

#include <cmath>

#include "tessera/actions/ShortTurn.h"
#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return makeAutoreleased<SkewTo>(&SkewTo::initWithDuration, duration, skewX, skewY);
}

bool SkewTo::initWithDuration(float duration, float skewX, float skewY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endSkewX = skewX;
    _endSkewY = skewY;
    return true;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // A skew X of 190 starts as 10, so update at time 0 sets 10; going to 30 is then a turn of 20.
    _startSkewX = std::fmod(target->getSkewX(), 180.0f);
    _deltaX = shortTurn(_endSkewX - _startSkewX);
    _startSkewY = std::fmod(target->getSkewY(), 360.0f);
    // From 350 to 10 the difference of -340 becomes 20, and Y ends at 370.
    _deltaY = shortTurn(_endSkewY - _startSkewY);
}

void SkewTo::update(float time) {
    if (!_target) return;
    _target->setSkewX(_startSkewX + _deltaX * time);
    _target->setSkewY(_startSkewY + _deltaY * time);
}

SkewTo* SkewTo::clone() { return create(_duration, _endSkewX, _endSkewY); }

SkewTo* SkewTo::reverse() { return nullptr; }

}  // namespace tessera
