/*
 * Reshapes an inner action's time with powers of two, so that it starts very slowly, ends very
 * slowly, or both. Each update passes one curve value to updateInner; clone and reverse wrap a new
 * inner action in the matching ease.
 */
#include "tessera/actions/EaseExponential.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseExponentialIn>(&ActionEase::initWithAction, action);
}

void EaseExponentialIn::update(float time) {
    // Time 0.5 gives 2^-5 - 0.001 = 0.03025. Without the case for 0 the start would be slightly
    // negative, since 2^-10 is below 0.001.
    updateInner(time == 0.0f ? 0.0f : std::exp2(10.0f * (time - 1.0f)) - 0.001f);
}

EaseExponentialIn* EaseExponentialIn::clone() { return easeAroundClone<EaseExponentialIn>(_inner); }

// The mirror is not exact: the 0.001 taken off by EaseExponentialIn has no counterpart in
// EaseExponentialOut.
ActionEase* EaseExponentialIn::reverse() { return easeAroundReverse<EaseExponentialOut>(_inner); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseExponentialOut>(&ActionEase::initWithAction, action);
}

void EaseExponentialOut::update(float time) {
    // The formula alone would stop at 1 - 2^-10, about 0.999, so time 1 is answered exactly.
    updateInner(time == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * time));
}

EaseExponentialOut* EaseExponentialOut::clone() { return easeAroundClone<EaseExponentialOut>(_inner); }

ActionEase* EaseExponentialOut::reverse() { return easeAroundReverse<EaseExponentialIn>(_inner); }

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseExponentialInOut>(&ActionEase::initWithAction, action);
}

void EaseExponentialInOut::update(float time) {
    const float u = time * 2.0f;
    if (u < 1.0f) {
        // Starts at about 0.0005 rather than 0, and the other half ends at about 0.9995; both give
        // 0.5 in the middle.
        updateInner(0.5f * std::exp2(10.0f * (u - 1.0f)));
    } else {
        updateInner(0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f))));
    }
}

EaseExponentialInOut* EaseExponentialInOut::clone() { return easeAroundClone<EaseExponentialInOut>(_inner); }

EaseExponentialInOut* EaseExponentialInOut::reverse() { return easeAroundReverse<EaseExponentialInOut>(_inner); }

}  // namespace tessera
