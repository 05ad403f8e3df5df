/*
 * Moves a node's colour by a signed amount per channel. Starting records the current colour, and
 * each update computes the result from that record plus the delta scaled by time, so repeated
 * updates do not accumulate.
 */
#include "tessera/actions/TintBy.h"

#include "tessera/actions/ColorActionTarget.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

uint8_t shifted(int16_t from, int16_t delta, float time) {
    // From 200 with a delta of 100, time 0.5 gives 250, while time 1 gives 300, which is held at
    // 255.
    return clampedByte(static_cast<float>(from) + static_cast<float>(delta) * time);
}

}  // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return makeAutoreleased<TintBy>(&TintBy::initWithDuration, duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RGBAProtocol* rgba = colorTargetOf(target)) {
        const Color3B& color = rgba->getColor();
        // Kept as signed 16-bit values, the same type as the deltas they are added to.
        _fromR = color.r;
        _fromG = color.g;
        _fromB = color.b;
    }
}

void TintBy::update(float time) {
    RGBAProtocol* rgba = colorTargetOf(_target);
    if (!rgba) return;
    rgba->setColor(Color3B(shifted(_fromR, _deltaR, time), shifted(_fromG, _deltaG, time), shifted(_fromB, _deltaB, time)));
}

TintBy* TintBy::clone() { return create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() {
    // Negating an int16_t yields an int, hence the casts back. The reverse starts from the colour
    // it finds then, so a channel held at 255 by the limit does not return to its old value.
    return create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                  static_cast<int16_t>(-_deltaB));
}

}  // namespace tessera
