#pragma once
// Mirrors the target sprite's texture horizontally (or puts it back). On a node that is not a
// sprite it does nothing.
#include "tessera/actions/ActionInstant.h"

namespace tessera {

class FlipX : public ActionInstant {
public:
    FlipX() = default;

    static FlipX* create(bool flipX);
    bool initWithFlipX(bool flipX);

    void update(float time) override;
    // The opposite flag, not a toggle of the sprite's state.
    FlipX* reverse() override;
    FlipX* clone() override;

protected:
    bool _flipX = false;
};

}  // namespace tessera
