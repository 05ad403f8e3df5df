/*
 * Reshapes an inner action's time with a sine wave whose swing grows or fades by powers of two.
 * The period is stored beside the inner action and passed on by clone and reverse. In and Out are
 * mirror images and reverse into each other; InOut joins a half-height version of each and
 * reverses into itself.
 */
#include "tessera/actions/EaseElastic.h"

#include <cmath>

#include "tessera/actions/EaseConstants.h"
#include "tessera/base/Create.h"

namespace tessera {

using ease::kPi;

namespace {

// Used by the create overloads without a period. The header's default argument for initWithAction
// repeats the value, so change both together.
constexpr float kDefaultPeriod = 0.3f;

// The decaying wave sin((s - period/4) * 2pi / period) the three curves share.
float wave(float s, float period) { return std::sin((s - period / 4.0f) * kPi * 2.0f / period); }

}  // namespace

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action) { return create(action, kDefaultPeriod); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return makeAutoreleased<EaseElasticIn>(&EaseElastic::initWithAction, action, period);
}

void EaseElasticIn::update(float time) {
    // The formula misses the end slightly: with period 0.3 it gives about -0.0005 at time 0, so
    // the exact ends bypass it.
    if (time == 0.0f || time == 1.0f) {
        updateInner(time);
        return;
    }
    const float s = time - 1.0f;
    updateInner(-std::exp2(10.0f * s) * wave(s, _period));
}

EaseElasticIn* EaseElasticIn::clone() { return easeAroundClone<EaseElasticIn>(_inner, _period); }

EaseElastic* EaseElasticIn::reverse() { return easeAroundReverse<EaseElasticOut>(_inner, _period); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action) { return create(action, kDefaultPeriod); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return makeAutoreleased<EaseElasticOut>(&EaseElastic::initWithAction, action, period);
}

void EaseElasticOut::update(float time) {
    if (time == 0.0f || time == 1.0f) {
        updateInner(time);
        return;
    }
    // At time 0.15 with period 0.3 the wave is at its peak of 1 and the factor is 2^-1.5, so the
    // inner action gets about 1.354.
    updateInner(std::exp2(-10.0f * time) * wave(time, _period) + 1.0f);
}

EaseElasticOut* EaseElasticOut::clone() { return easeAroundClone<EaseElasticOut>(_inner, _period); }

EaseElastic* EaseElasticOut::reverse() { return easeAroundReverse<EaseElasticIn>(_inner, _period); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action) { return create(action, kDefaultPeriod); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return makeAutoreleased<EaseElasticInOut>(&EaseElastic::initWithAction, action, period);
}

void EaseElasticInOut::update(float time) {
    if (time == 0.0f || time == 1.0f) {
        updateInner(time);
        return;
    }
    // wave divides by the period, so 0 must be replaced before it is called. The new value is
    // stored, so later clones and reverses carry it too.
    if (_period == 0.0f) _period = kDefaultPeriod * 1.5f;
    const float u = time * 2.0f - 1.0f;
    if (u < 0.0f) {
        updateInner(-0.5f * std::exp2(10.0f * u) * wave(u, _period));
    } else {
        // At u = 0 the wave is -1, so this half starts at 0.5, just where the first half ends.
        updateInner(0.5f * std::exp2(-10.0f * u) * wave(u, _period) + 1.0f);
    }
}

EaseElasticInOut* EaseElasticInOut::clone() { return easeAroundClone<EaseElasticInOut>(_inner, _period); }

EaseElasticInOut* EaseElasticInOut::reverse() { return easeAroundReverse<EaseElasticInOut>(_inner, _period); }

}  // namespace tessera
