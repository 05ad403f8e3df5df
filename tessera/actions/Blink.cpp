/*
 * Switches the target's visibility by the position of the progress within equal slices, between a
 * start that saves the visibility and a stop that restores it.
 */
#include "tessera/actions/Blink.h"

#include <cmath>

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

Blink* Blink::create(float duration, int blinks) {
    return keptAfterInit<Blink>(&Blink::initWithDuration, duration, blinks);
}

bool Blink::initWithDuration(float duration, int blinks) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    if (blinks < 0) return false;
    _times = blinks;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _originalState = target->isVisible();
}

void Blink::update(float time) {
    // Once the time is up the visibility is left to stop.
    if (!_target || isDone()) return;
    // With no blinks the slice is infinite and the node stays hidden until stop.
    const float slice = 1.0f / static_cast<float>(_times);
    // Two blinks give slices of 0.5: time 0.6 leaves 0.1, hidden, and 0.8 leaves 0.3, above 0.25
    // and so shown.
    const float m = std::fmod(time, slice);
    _target->setVisible(m > slice / 2.0f);
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

Blink* Blink::clone() { return create(_duration, _times); }

Blink* Blink::reverse() { return create(_duration, _times); }

}  // namespace tessera
