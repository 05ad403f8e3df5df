#pragma once
// Sways the inner vertices sideways and up and down on waves; the border stays put.
#include "tessera/actions/grid/AmplitudeEffect.h"

namespace tessera {

class Liquid : public AmplitudeEffect<Grid3DAction> {
public:
    Liquid() = default;

    static Liquid* create(float duration, const Size& gridSize, unsigned waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude);

    void update(float time) override;
    Liquid* clone() override;
};

}  // namespace tessera
