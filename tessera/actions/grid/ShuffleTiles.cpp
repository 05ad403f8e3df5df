/*
 * Moves tiles in a straight line from their own cells to shuffled ones. Starting the action builds
 * a shuffled list of cell numbers, then turns each entry into a distance in cells. Each update
 * scales those distances by time and redraws the tiles from their undisturbed places. Cells are
 * numbered column by column, and the start, the update and getDelta must agree on this.
 */
#include "tessera/actions/grid/ShuffleTiles.h"

#include "tessera/actions/grid/TileOrder.h"
#include "tessera/base/Create.h"

namespace tessera {

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned seed) {
    return makeAutoreleased<ShuffleTiles>(&ShuffleTiles::initWithDuration, duration, gridSize, seed);
}

bool ShuffleTiles::initWithDuration(float duration, const Size& gridSize, unsigned seed) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    return true;
}

void ShuffleTiles::shuffle(unsigned* array, unsigned length) { shuffleTileOrder(array, length); }

void ShuffleTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // The base start comes first so that the grid asked for here is the new target's; without a
    // grid the order stays empty and no tiles are made.
    makeTileOrder(_seed, _gridSize, targetGrid() != nullptr, _tileOrder);
    _tiles.clear();
    _tiles.reserve(_tileOrder.size());
    for (int i = 0; static_cast<float>(i) < _gridSize.width; ++i) {
        for (int j = 0; static_cast<float>(j) < _gridSize.height; ++j) {
            // A fractional size can give more loop cells than the order has entries: 2.5 by 2
            // makes 5 entries but 6 cells.
            if (_tiles.size() == _tileOrder.size()) return;
            const Point cell(static_cast<float>(i), static_cast<float>(j));
            _tiles.push_back({cell, cell, getDelta(Size(cell.x, cell.y))});
        }
    }
}

Size ShuffleTiles::getDelta(const Size& pos) const {
    // A position outside the grid (scripts may ask for any) names no tile and must not reach the
    // index arithmetic below, whose casts need a number in range.
    if (!(pos.width >= 0 && pos.height >= 0 && pos.width < _gridSize.width && pos.height < _gridSize.height)) {
        return Size(0, 0);
    }
    const auto index = static_cast<unsigned>(pos.width * _gridSize.height + pos.height);
    const auto rows = static_cast<unsigned>(_gridSize.height);
    if (index >= _tileOrder.size() || rows == 0) return Size(0, 0);
    // With 4 columns and 3 rows, cell (1, 2) has index 5; if the order holds 7 there, the target
    // is column 2, row 1, and the delta is (1, -1).
    const unsigned v = _tileOrder[index];
    const Point to(static_cast<float>(v / rows), static_cast<float>(v % rows));
    return Size(static_cast<float>(static_cast<int>(to.x - pos.width)),
                static_cast<float>(static_cast<int>(to.y - pos.height)));
}

void ShuffleTiles::update(float time) {
    size_t k = 0;
    for (int i = 0; static_cast<float>(i) < _gridSize.width; ++i) {
        for (int j = 0; static_cast<float>(j) < _gridSize.height; ++j) {
            if (k == _tiles.size()) return;
            Tile& tile = _tiles[k++];
            // This holds the offset from the starting cell, not a place in the grid: a delta of 3
            // at time 0.5 gives 1.5.
            tile.position = Point(tile.delta.width * time, tile.delta.height * time);
            placeTile(Point(static_cast<float>(i), static_cast<float>(j)), tile);
        }
    }
}

void ShuffleTiles::placeTile(const Point& pos, const Tile& tile) {
    TiledGrid3D* grid = targetGrid();
    if (!grid) return;
    // Starting from the base tile keeps offsets from adding up between updates.
    Quad3 q = grid->baseTile(pos);
    const Point& step = grid->getStep();
    // Fractions of a pixel are cut towards zero: 1.5 cells at a step of 25 move the tile 37, not
    // 37.5.
    offsetQuad(q, static_cast<float>(static_cast<int>(tile.position.x * step.x)),
               static_cast<float>(static_cast<int>(tile.position.y * step.y)));
    grid->setTile(pos, q);
}

ShuffleTiles* ShuffleTiles::clone() { return create(_duration, _gridSize, _seed); }

}  // namespace tessera
