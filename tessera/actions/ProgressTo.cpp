/*
 * Both actions turn the time given to update into a percentage through the static applyPercentage.
 * ProgressTo learns its start only in startWithTarget, so that call must come before update, while
 * ProgressFromTo has both ends from its init and needs no start step of its own. That is also why
 * only the fixed range can be turned round.
 */
#include "tessera/actions/ProgressTo.h"

#include "tessera/base/Create.h"
#include "tessera/misc/ProgressTimer.h"

namespace tessera {

void ProgressTo::applyPercentage(Node* target, float from, float to, float time) {
    // Linear and not clamped here: from 20 to 80 at time 0.25 gives 20 + 60 * 0.25 = 35.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(from + (to - from) * time);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return makeAutoreleased<ProgressTo>(&ProgressTo::initWithDuration, duration, percentage);
}

bool ProgressTo::initWithDuration(float duration, float percentage) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = percentage;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        _from = timer->getPercentage();
        // Only an exact 100 wraps to 0; a timer at 99.5 goes on from 99.5.
        if (_from == 100.0f) _from = 0.0f;
    }
}

void ProgressTo::update(float time) { applyPercentage(_target, _from, _to, time); }

// The start is left out on purpose: the copy reads its own when it is started.
ProgressTo* ProgressTo::clone() { return create(_duration, _to); }

ActionInterval* ProgressTo::reverse() { return nullptr; }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return makeAutoreleased<ProgressFromTo>(&ProgressFromTo::initWithDuration, duration, fromPercentage,
                                            toPercentage);
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _from = fromPercentage;
    _to = toPercentage;
    return true;
}

void ProgressFromTo::update(float time) { ProgressTo::applyPercentage(_target, _from, _to, time); }

ProgressFromTo* ProgressFromTo::clone() { return create(_duration, _from, _to); }

ProgressFromTo* ProgressFromTo::reverse() { return create(_duration, _to, _from); }

}  // namespace tessera
