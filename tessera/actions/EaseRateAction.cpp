/*
 * Reshapes an inner action's time by raising it to a power, the rate, which is stored once the
 * base class has accepted the action. A rate of 1 leaves time unchanged in all three eases.
 */
#include "tessera/actions/EaseRateAction.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseIn>(&EaseRateAction::initWithAction, action, rate);
}

void EaseIn::update(float time) { updateInner(std::pow(time, _rate)); }

EaseIn* EaseIn::clone() { return easeAroundClone<EaseIn>(_inner, _rate); }

// Keeps the class and inverts the rate: rate 2 maps time 0.25 to 0.0625, while its reverse, of
// rate 0.5, maps it to 0.5.
EaseIn* EaseIn::reverse() { return easeAroundReverse<EaseIn>(_inner, 1.0f / _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseOut>(&EaseRateAction::initWithAction, action, rate);
}

void EaseOut::update(float time) { updateInner(std::pow(time, 1.0f / _rate)); }

EaseOut* EaseOut::clone() { return easeAroundClone<EaseOut>(_inner, _rate); }

EaseOut* EaseOut::reverse() { return easeAroundReverse<EaseOut>(_inner, 1.0f / _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseInOut>(&EaseRateAction::initWithAction, action, rate);
}

void EaseInOut::update(float time) {
    const float u = time * 2.0f;
    if (u < 1.0f) {
        updateInner(0.5f * std::pow(u, _rate));
    } else {
        // With rate 2, time 0.75 gives u = 1.5 and 1 - 0.5 * 0.25 = 0.875, mirroring the 0.125 at
        // time 0.25. That symmetry is why reverse keeps the rate.
        updateInner(1.0f - 0.5f * std::pow(2.0f - u, _rate));
    }
}

EaseInOut* EaseInOut::clone() { return easeAroundClone<EaseInOut>(_inner, _rate); }

EaseInOut* EaseInOut::reverse() { return easeAroundReverse<EaseInOut>(_inner, _rate); }

}  // namespace tessera
