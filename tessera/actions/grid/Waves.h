#pragma once
// Sways the picture's vertices on waves: sideways with `vertical` (the x offset follows y), up and
// down with `horizontal` (the y offset follows the already swayed x).
#include "tessera/actions/grid/AmplitudeEffect.h"

namespace tessera {

class Waves : public AmplitudeEffect<Grid3DAction> {
public:
    Waves() = default;

    static Waves* create(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                         bool vertical);
    bool initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                          bool vertical);

    void update(float time) override;
    Waves* clone() override;

protected:
    bool _vertical = false;
    bool _horizontal = false;
};

}  // namespace tessera
