#pragma once
// Tile jitter: ShakyTiles3D moves every tile's corners by new random offsets each tick, within
// +-range (z too with `shakeZ`); ShatteredTiles3D does it once, on its first update, and the
// shattered picture stays (restarting the same action does not shatter again). A range of 0 or
// below means no jitter.
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class ShakyTiles3D : public TiledGrid3DAction {
public:
    ShakyTiles3D() = default;

    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);

    void update(float time) override;
    ShakyTiles3D* clone() override;

protected:
    int _range = 0;
    bool _shakeZ = false;
};

class ShatteredTiles3D : public TiledGrid3DAction {
public:
    ShatteredTiles3D() = default;

    static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ);

    void update(float time) override;
    ShatteredTiles3D* clone() override;

protected:
    int _range = 0;
    bool _once = false;
    bool _shatterZ = false;
};

}  // namespace tessera
