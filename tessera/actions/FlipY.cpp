/*
 * Writes a stored vertical flip flag to the target sprite on update.
 */
#include "tessera/actions/FlipY.h"

#include "tessera/base/Create.h"
#include "tessera/sprites/Sprite.h"

namespace tessera {

FlipY* FlipY::create(bool flipY) { return makeAutoreleased<FlipY>(&FlipY::initWithFlipY, flipY); }

bool FlipY::initWithFlipY(bool flipY) {
    _flipY = flipY;
    return true;
}

// The time is ignored: every update writes the same flag, so repeating it changes nothing.
void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target.get())) sprite->setFlipY(_flipY);
}

FlipY* FlipY::reverse() { return create(!_flipY); }

FlipY* FlipY::clone() { return create(_flipY); }

}  // namespace tessera
