#pragma once
// Tiles vanishing in a front that sweeps the grid: towards the top-right corner (TR), from it
// towards the bottom-left (BL), upwards (Up) or downwards (Down). Each tile's test gives a
// distance: 0 hides the tile, 1 or more (or not a number) shows it whole, and in between the tile
// shrinks towards its centre (in both directions for TR and BL, in height only for Up and Down).
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class FadeOutTRTiles : public TiledGrid3DAction {
public:
    FadeOutTRTiles() = default;

    static FadeOutTRTiles* create(float duration, const Size& gridSize);

    void update(float time) override;
    FadeOutTRTiles* clone() override;

    // The distance of the tile at column x, row y at the time.
    virtual float testFunc(const Size& pos, float time);
    // Draws the tile shrunk by 1 - distance of its half cell.
    virtual void transformTile(const Point& pos, float distance);

    void turnOnTile(const Point& pos) { showTile(pos); }
    void turnOffTile(const Point& pos) { hideTile(pos); }

protected:
    // The grid size scaled by the time.
    Point front(float time) const { return Point(_gridSize.width * time, _gridSize.height * time); }
};

class FadeOutBLTiles : public FadeOutTRTiles {
public:
    FadeOutBLTiles() = default;

    static FadeOutBLTiles* create(float duration, const Size& gridSize);

    FadeOutBLTiles* clone() override;
    float testFunc(const Size& pos, float time) override;
};

class FadeOutUpTiles : public FadeOutTRTiles {
public:
    FadeOutUpTiles() = default;

    static FadeOutUpTiles* create(float duration, const Size& gridSize);

    FadeOutUpTiles* clone() override;
    float testFunc(const Size& pos, float time) override;
    void transformTile(const Point& pos, float distance) override;
};

class FadeOutDownTiles : public FadeOutUpTiles {
public:
    FadeOutDownTiles() = default;

    static FadeOutDownTiles* create(float duration, const Size& gridSize);

    FadeOutDownTiles* clone() override;
    float testFunc(const Size& pos, float time) override;
};

}  // namespace tessera
