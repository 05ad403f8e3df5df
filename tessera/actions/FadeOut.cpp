/*
 * Sets the target's opacity from the time left on each update; reverse and clone need only the
 * duration.
 */
#include "tessera/actions/FadeOut.h"

#include "tessera/actions/ColorActionTarget.h"
#include "tessera/actions/FadeIn.h"
#include "tessera/base/Create.h"

namespace tessera {

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(&FadeOut::initWithDuration, duration);
}

// The earlier opacity is not read: time 0 sets 255, even on a half-transparent node.
void FadeOut::update(float time) {
    if (RGBAProtocol* rgba = colorTargetOf(_target)) rgba->setOpacity(clampedByte(255.0f * (1.0f - time)));
}

FadeOut* FadeOut::clone() { return create(_duration); }

ActionInterval* FadeOut::reverse() { return FadeIn::create(_duration); }

}  // namespace tessera
