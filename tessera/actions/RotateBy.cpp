/*
 * Notes the target's two rotations at the start, then sets each frame's angles from those notes
 * plus a share of the turn. X and Y are kept apart throughout; the one-angle forms just pass the
 * same value for both.
 */
#include "tessera/actions/RotateBy.h"

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

RotateBy* RotateBy::create(float duration, float deltaAngle) { return create(duration, deltaAngle, deltaAngle); }

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
    // initWithDuration is overloaded, so the cast is needed to pick the three-float form.
    return makeAutoreleased<RotateBy>(
        static_cast<bool (RotateBy::*)(float, float, float)>(&RotateBy::initWithDuration), duration, deltaAngleX,
        deltaAngleY);
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _angleX = deltaAngleX;
    _angleY = deltaAngleY;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without a target there is nothing to read, and update returns early as well.
    if (!target) return;
    _startAngleX = target->getRotationX();
    _startAngleY = target->getRotationY();
}

void RotateBy::update(float time) {
    if (!_target) return;
    // Worked out from the start angle, not the last frame's, so rounding does not add up: start
    // 30, turn 90, time 0.5 gives 75.
    _target->setRotationX(_startAngleX + _angleX * time);
    _target->setRotationY(_startAngleY + _angleY * time);
}

RotateBy* RotateBy::clone() { return create(_duration, _angleX, _angleY); }

RotateBy* RotateBy::reverse() { return create(_duration, -_angleX, -_angleY); }

}  // namespace tessera
