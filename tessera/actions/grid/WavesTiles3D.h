#pragma once
// Tile heights on waves: WavesTiles3D lifts each tile by the wave at its bottom-left corner (all
// four corners share that height); JumpTiles3D bounces the tiles in a chessboard pattern, the
// two colours half a jump apart.
#include "tessera/actions/grid/AmplitudeEffect.h"

namespace tessera {

class WavesTiles3D : public AmplitudeEffect<TiledGrid3DAction> {
public:
    WavesTiles3D() = default;

    static WavesTiles3D* create(float duration, const Size& gridSize, unsigned waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude);

    void update(float time) override;
    WavesTiles3D* clone() override;
};

class JumpTiles3D : public AmplitudeEffect<TiledGrid3DAction> {
public:
    JumpTiles3D() = default;

    static JumpTiles3D* create(float duration, const Size& gridSize, unsigned jumps, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned jumps, float amplitude);

    void update(float time) override;
    JumpTiles3D* clone() override;
};

}  // namespace tessera
