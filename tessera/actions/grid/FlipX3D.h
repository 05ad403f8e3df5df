#pragma once
// Turns the picture over about its vertical (FlipX3D) or horizontal (FlipY3D) middle line, on a
// grid of one cell.
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class FlipX3D : public Grid3DAction {
public:
    FlipX3D() = default;

    static FlipX3D* create(float duration);
    // A grid of 1 x 1.
    bool initWithDuration(float duration);
    // False unless the grid size is exactly 1 x 1.
    virtual bool initWithSize(const Size& gridSize, float duration);

    void update(float time) override;
    FlipX3D* clone() override;
};

class FlipY3D : public FlipX3D {
public:
    FlipY3D() = default;

    static FlipY3D* create(float duration);

    void update(float time) override;
    FlipY3D* clone() override;
};

}  // namespace tessera
