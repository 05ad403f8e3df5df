#pragma once
// Lifts every vertex of the picture on travelling waves: z follows the sine of time and position.
#include "tessera/actions/grid/AmplitudeEffect.h"

namespace tessera {

class Waves3D : public AmplitudeEffect<Grid3DAction> {
public:
    Waves3D() = default;

    static Waves3D* create(float duration, const Size& gridSize, unsigned waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude);

    void update(float time) override;
    Waves3D* clone() override;
};

}  // namespace tessera
