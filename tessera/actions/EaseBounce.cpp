/*
 * Reshapes an inner action's time into a series of bounces. The three eases share one curve,
 * bounceTime: Out uses it directly, In flips it in both time and value, and InOut squeezes the
 * flipped and the plain curve into half the time and height each.
 */
#include "tessera/actions/EaseBounce.h"

#include "tessera/base/Create.h"

namespace tessera {

// Four parabolas of equal steepness. The first climbs from 0 to 1 at time 1/2.75; the others dip
// to 0.75, 0.9375 and 0.984375 at their middles and return to 1 at their ends. Time 0.5 falls in
// the second: v is about -0.04545, giving 0.015625 + 0.75 = 0.765625.
float EaseBounce::bounceTime(float time) {
    constexpr float k = 7.5625f;
    // The branches are chosen in double precision, the pieces computed in float.
    const double t = time;
    if (t < 1 / 2.75) return k * time * time;
    if (t < 2 / 2.75) {
        const float v = time - 0.54545456f;
        return k * v * v + 0.75f;
    }
    if (t < 2.5 / 2.75) {
        const float v = time - 0.8181818f;
        return k * v * v + 0.9375f;
    }
    const float v = time - 0.95454544f;
    return k * v * v + 0.984375f;
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseBounceIn>(&ActionEase::initWithAction, action);
}

void EaseBounceIn::update(float time) { updateInner(1.0f - bounceTime(1.0f - time)); }

EaseBounceIn* EaseBounceIn::clone() { return easeAroundClone<EaseBounceIn>(_inner); }

EaseBounce* EaseBounceIn::reverse() { return easeAroundReverse<EaseBounceOut>(_inner); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseBounceOut>(&ActionEase::initWithAction, action);
}

void EaseBounceOut::update(float time) { updateInner(bounceTime(time)); }

EaseBounceOut* EaseBounceOut::clone() { return easeAroundClone<EaseBounceOut>(_inner); }

EaseBounce* EaseBounceOut::reverse() { return easeAroundReverse<EaseBounceIn>(_inner); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseBounceInOut>(&ActionEase::initWithAction, action);
}

void EaseBounceInOut::update(float time) {
    if (time < 0.5f) {
        // Time 0.25 becomes 0.5 * (1 - 0.765625), about 0.117. Both halves give 0.5 at the middle.
        updateInner(0.5f * (1.0f - bounceTime(1.0f - time * 2.0f)));
    } else {
        updateInner(0.5f * bounceTime(time * 2.0f - 1.0f) + 0.5f);
    }
}

EaseBounceInOut* EaseBounceInOut::clone() { return easeAroundClone<EaseBounceInOut>(_inner); }

EaseBounceInOut* EaseBounceInOut::reverse() { return easeAroundReverse<EaseBounceInOut>(_inner); }

}  // namespace tessera
