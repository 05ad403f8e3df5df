/*
 * Fixes the turn when the action starts: the target's rotation is reduced to less than a full
 * circle, and shortTurn picks the direction from there to the wanted angle. update then only
 * interpolates from the start by that difference, for X and Y separately.
 */
#include "tessera/actions/RotateTo.h"

#include <cmath>

#include "tessera/actions/ShortTurn.h"
#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return makeAutoreleased<RotateTo>(
        static_cast<bool (RotateTo::*)(float, float, float)>(&RotateTo::initWithDuration), duration, angleX, angleY);
}

bool RotateTo::initWithDuration(float duration, float angle) { return initWithDuration(duration, angle, angle); }

bool RotateTo::initWithDuration(float duration, float angleX, float angleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _dstAngleX = angleX;
    _dstAngleY = angleY;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // fmodf keeps the sign, so -350 stays -350 and a turn to 10 is no turn at all.
    _startAngleX = std::fmod(target->getRotationX(), 360.0f);
    // From 350 to 10 the plain difference is -340, which shortTurn makes 20, so the target turns
    // forward through 360.
    _diffAngleX = shortTurn(_dstAngleX - _startAngleX);
    _startAngleY = std::fmod(target->getRotationY(), 360.0f);
    _diffAngleY = shortTurn(_dstAngleY - _startAngleY);
}

void RotateTo::update(float time) {
    if (!_target) return;
    // The end is start plus difference, which may be a full circle away from the wanted angle: the
    // turn from 350 to 10 ends at 370.
    _target->setRotationX(_startAngleX + _diffAngleX * time);
    _target->setRotationY(_startAngleY + _diffAngleY * time);
}

// Copies the wanted angles, not the differences, which depend on the target at start.
RotateTo* RotateTo::clone() { return create(_duration, _dstAngleX, _dstAngleY); }

RotateTo* RotateTo::reverse() { return nullptr; }

}  // namespace tessera
