/*
 * Sets the target's opacity from time alone on each update; reverse and clone need only the
 * duration.
 */
#include "tessera/actions/FadeIn.h"

#include "tessera/actions/ColorActionTarget.h"
#include "tessera/actions/FadeOut.h"
#include "tessera/base/Create.h"

namespace tessera {

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(&FadeIn::initWithDuration, duration);
}

// The node's earlier opacity is never read: time 0 sets 0, whatever it was.
void FadeIn::update(float time) {
    if (RGBAProtocol* rgba = colorTargetOf(_target)) rgba->setOpacity(clampedByte(255.0f * time));
}

FadeIn* FadeIn::clone() { return create(_duration); }

ActionInterval* FadeIn::reverse() { return FadeOut::create(_duration); }

}  // namespace tessera
