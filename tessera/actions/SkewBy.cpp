/*
 * Uses SkewTo's update with deltas that are the given amounts themselves, kept in _skewX and
 * _skewY.
 */
#include "tessera/actions/SkewBy.h"

#include "tessera/base/Create.h"

namespace tessera {

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
    return makeAutoreleased<SkewBy>(&SkewBy::initWithDuration, duration, deltaSkewX, deltaSkewY);
}

bool SkewBy::initWithDuration(float duration, float deltaSkewX, float deltaSkewY) {
    if (!SkewTo::initWithDuration(duration, deltaSkewX, deltaSkewY)) return false;
    _skewX = deltaSkewX;
    _skewY = deltaSkewY;
    return true;
}

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Replaces the shortened turns SkewTo has just set, so a skew by 270 stays 270 and does not
    // become -90.
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// Built from _skewX and _skewY because a start overwrites the end fields with absolute angles.
SkewBy* SkewBy::clone() { return create(_duration, _skewX, _skewY); }

SkewBy* SkewBy::reverse() { return create(_duration, -_skewX, -_skewY); }

}  // namespace tessera
