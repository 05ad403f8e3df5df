/*
 * Reshapes the time given to an inner action so that it pulls back before starting, overshoots
 * before settling, or both. Each update computes a curve value and passes it to updateInner, so
 * the inner action must cope with values outside 0..1. In and Out mirror each other, which is why
 * each reverses into the other, while InOut is its own mirror.
 */
#include "tessera/actions/EaseBack.h"

#include "tessera/base/Create.h"

namespace tessera {

namespace {

constexpr float kOvershoot = 1.70158f;
constexpr float kOvershootPlusOne = 2.70158f;
// The overshoot times 1.525, and that plus one, for the joined halves.
constexpr float kInOutOvershoot = 2.5949094f;
constexpr float kInOutOvershootPlusOne = 3.5949094f;

}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseBackIn>(&ActionEase::initWithAction, action);
}

// Time 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088; time 1 gives exactly the difference of
// the constants, 1.
void EaseBackIn::update(float time) { updateInner(time * time * (kOvershootPlusOne * time - kOvershoot)); }

EaseBackIn* EaseBackIn::clone() { return easeAroundClone<EaseBackIn>(_inner); }

ActionEase* EaseBackIn::reverse() { return easeAroundReverse<EaseBackOut>(_inner); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseBackOut>(&ActionEase::initWithAction, action);
}

void EaseBackOut::update(float time) {
    const float s = time - 1.0f;
    updateInner(s * s * (kOvershootPlusOne * s + kOvershoot) + 1.0f);
}

EaseBackOut* EaseBackOut::clone() { return easeAroundClone<EaseBackOut>(_inner); }

ActionEase* EaseBackOut::reverse() { return easeAroundReverse<EaseBackIn>(_inner); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseBackInOut>(&ActionEase::initWithAction, action);
}

void EaseBackInOut::update(float time) {
    const float u = time * 2.0f;
    if (u < 1.0f) {
        updateInner(0.5f * u * u * (kInOutOvershootPlusOne * u - kInOutOvershoot));
    } else {
        const float w = u - 2.0f;
        // Here w runs from -1 to 0. At w = -1 the value is 0.5, where the first half also ends, so
        // there is no jump.
        updateInner(0.5f * w * w * (kInOutOvershootPlusOne * w + kInOutOvershoot) + 1.0f);
    }
}

EaseBackInOut* EaseBackInOut::clone() { return easeAroundClone<EaseBackInOut>(_inner); }

EaseBackInOut* EaseBackInOut::reverse() { return easeAroundReverse<EaseBackInOut>(_inner); }

}  // namespace tessera
