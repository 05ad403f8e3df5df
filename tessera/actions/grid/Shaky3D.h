#pragma once
// Shakes every vertex by a new random offset each tick, within +-range (and in z with `shakeZ`).
// A range of 0 or below does not shake.
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class Shaky3D : public Grid3DAction {
public:
    Shaky3D() = default;

    static Shaky3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);

    void update(float time) override;
    Shaky3D* clone() override;

protected:
    int _range = 0;
    bool _shakeZ = false;
};

}  // namespace tessera
