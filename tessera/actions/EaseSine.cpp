/*
 * Bends linear time with sine and cosine curves and passes the result to the wrapped action
 * through `updateInner`. Clone and reverse build a new ease around a copy or the reverse of
 * `_inner`.
 */
#include "tessera/actions/EaseSine.h"

#include <cmath>

#include "tessera/actions/EaseConstants.h"
#include "tessera/base/Create.h"

namespace tessera {

using ease::kHalfPi;
using ease::kPi;

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseSineIn>(&ActionEase::initWithAction, action);
}

void EaseSineIn::update(float time) { updateInner(1.0f - std::cos(time * kHalfPi)); }

EaseSineIn* EaseSineIn::clone() { return easeAroundClone<EaseSineIn>(_inner); }

// Played backwards, this curve is 1 - (1 - cos((1 - t) pi/2)) = sin(t pi/2), hence the swap to the
// other class.
ActionEase* EaseSineIn::reverse() { return easeAroundReverse<EaseSineOut>(_inner); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseSineOut>(&ActionEase::initWithAction, action);
}

void EaseSineOut::update(float time) { updateInner(std::sin(time * kHalfPi)); }

EaseSineOut* EaseSineOut::clone() { return easeAroundClone<EaseSineOut>(_inner); }

ActionEase* EaseSineOut::reverse() { return easeAroundReverse<EaseSineIn>(_inner); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseSineInOut>(&ActionEase::initWithAction, action);
}

// Time 0.25 gives about 0.146, 0.5 gives 0.5 and 0.75 about 0.854. The curve is symmetric about
// its middle, so its reverse keeps the same class.
void EaseSineInOut::update(float time) { updateInner(-0.5f * (std::cos(kPi * time) - 1.0f)); }

EaseSineInOut* EaseSineInOut::clone() { return easeAroundClone<EaseSineInOut>(_inner); }

EaseSineInOut* EaseSineInOut::reverse() { return easeAroundReverse<EaseSineInOut>(_inner); }

}  // namespace tessera
