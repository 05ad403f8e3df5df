#pragma once
// Slides every tile to another cell of the grid in a shuffled order, in whole pixels, arriving at
// t = 1.
#include <vector>

#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class ShuffleTiles : public TiledGrid3DAction {
public:
    // Where a tile is (in cells), where it started, and how many cells it travels.
    struct Tile {
        Point position;
        Point startPosition;
        Size delta;
    };

    ShuffleTiles() = default;

    // A seed with all bits set keeps the generator's sequence; any other reseeds it at each start.
    static ShuffleTiles* create(float duration, const Size& gridSize, unsigned seed);
    bool initWithDuration(float duration, const Size& gridSize, unsigned seed);

    // Builds the shuffled order and the tiles afresh.
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ShuffleTiles* clone() override;

    static void shuffle(unsigned* array, unsigned length);
    // How far the tile at column x, row y travels to its shuffled cell; (0, 0) for a position
    // outside the grid and before the order is built.
    Size getDelta(const Size& pos) const;
    // Draws the tile at its current offset from its cell.
    void placeTile(const Point& pos, const Tile& tile);

    unsigned getTilesCount() const { return static_cast<unsigned>(_tileOrder.size()); }
    const std::vector<unsigned>& getTileOrder() const { return _tileOrder; }

protected:
    unsigned _seed = 0;
    std::vector<unsigned> _tileOrder;
    std::vector<Tile> _tiles;
};

}  // namespace tessera
