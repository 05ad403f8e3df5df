/*
 * Turns the dt of successive steps into a progress between 0 and 1 for update, and starting again
 * rewinds the clock so the same action can run repeatedly.
 */
#include "tessera/actions/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace tessera {

bool ActionInterval::initWithDuration(float duration) {
    _duration = duration == 0.0f ? FLT_EPSILON : duration;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() { return _elapsed >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    // With a duration of 2 and steps of 0.5, t runs 0, 0.25, 0.5, 0.75 and 1.
    float t = _elapsed / std::max(_duration, FLT_EPSILON);
    if (!(t < 1.0f)) {  // also when t is not a number
        t = 1.0f;
    } else if (t <= 0.0f) {
        t = 0.0f;
    }
    update(t);
}

void ActionInterval::setAmplitudeRate(float) {}

float ActionInterval::getAmplitudeRate() const { return 0.0f; }

}  // namespace tessera
