/*
 * Blends the target's opacity linearly between the value read at start and a fixed end value, so
 * `startWithTarget` must run before `update`.
 */
#include "tessera/actions/FadeTo.h"

#include "tessera/actions/ColorActionTarget.h"
#include "tessera/base/Create.h"

namespace tessera {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(&FadeTo::initWithDuration, duration, opacity);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read anew at every start; a node without opacity leaves the old value.
    if (RGBAProtocol* rgba = colorTargetOf(target)) _fromOpacity = rgba->getOpacity();
}

void FadeTo::update(float time) {
    RGBAProtocol* rgba = colorTargetOf(_target);
    if (!rgba) return;
    const float from = _fromOpacity;
    // From 200 to 100, time 0.25 gives 200 - 100 * 0.25 = 175.
    rgba->setOpacity(clampedByte(from + (static_cast<float>(_toOpacity) - from) * time));
}

FadeTo* FadeTo::clone() { return create(_duration, _toOpacity); }

FadeTo* FadeTo::reverse() { return nullptr; }

}  // namespace tessera
