/*
 * Writes a stored horizontal flip flag to the target sprite on update.
 */
#include "tessera/actions/FlipX.h"

#include "tessera/base/Create.h"
#include "tessera/sprites/Sprite.h"

namespace tessera {

FlipX* FlipX::create(bool flipX) { return makeAutoreleased<FlipX>(&FlipX::initWithFlipX, flipX); }

bool FlipX::initWithFlipX(bool flipX) {
    _flipX = flipX;
    return true;
}

void FlipX::update(float) {
    // The cast gives null for a missing target and for a node of another type, so one test covers
    // both.
    if (auto* sprite = dynamic_cast<Sprite*>(_target.get())) sprite->setFlipX(_flipX);
}

FlipX* FlipX::reverse() { return create(!_flipX); }

FlipX* FlipX::clone() { return create(_flipX); }

}  // namespace tessera
