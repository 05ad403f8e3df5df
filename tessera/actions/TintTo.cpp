/*
 * Blends a node's colour in a straight line to a fixed colour. The starting colour is recorded
 * once at start, and each update blends from that record rather than from the colour currently
 * shown.
 */
#include "tessera/actions/TintTo.h"

#include "tessera/actions/ColorActionTarget.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

uint8_t towards(uint8_t from, uint8_t to, float time) {
    const float start = from;
    // From 200 to 100 at time 0.25: 200 + (100 - 200) * 0.25 = 175.
    return clampedByte(start + (static_cast<float>(to) - start) * time);
}

}  // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return makeAutoreleased<TintTo>(&TintTo::initWithDuration, duration, red, green, blue);
}

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = Color3B(red, green, blue);
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RGBAProtocol* rgba = colorTargetOf(target)) _from = rgba->getColor();
}

void TintTo::update(float time) {
    RGBAProtocol* rgba = colorTargetOf(_target);
    if (!rgba) return;
    rgba->setColor(Color3B(towards(_from.r, _to.r, time), towards(_from.g, _to.g, time), towards(_from.b, _to.b, time)));
}

// Only the duration and final colour are copied; the starting colour is taken anew when the clone
// starts.
TintTo* TintTo::clone() { return create(_duration, _to.r, _to.g, _to.b); }

TintTo* TintTo::reverse() { return nullptr; }

}  // namespace tessera
