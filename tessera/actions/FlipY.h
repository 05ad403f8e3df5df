#pragma once
// Mirrors the target sprite's texture vertically (or puts it back). On a node that is not a
// sprite it does nothing.
#include "tessera/actions/ActionInstant.h"

namespace tessera {

class FlipY : public ActionInstant {
public:
    FlipY() = default;

    static FlipY* create(bool flipY);
    bool initWithFlipY(bool flipY);

    void update(float time) override;
    // The opposite flag, not a toggle of the sprite's state.
    FlipY* reverse() override;
    FlipY* clone() override;

protected:
    bool _flipY = false;
};

}  // namespace tessera
