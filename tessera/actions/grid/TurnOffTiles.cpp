/*
 * Hides a growing share of the tiles in shuffled order. The start builds the order, and each
 * update hides the entries before a cut-off that follows time and shows the rest. No tile's state
 * is remembered between updates.
 */
#include "tessera/actions/grid/TurnOffTiles.h"

#include <cmath>

#include "tessera/actions/grid/TileOrder.h"
#include "tessera/base/Create.h"

namespace tessera {

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) { return create(duration, gridSize, 0); }

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned seed) {
    return makeAutoreleased<TurnOffTiles>(&TurnOffTiles::initWithDuration, duration, gridSize, seed);
}

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, unsigned seed) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    return true;
}

void TurnOffTiles::shuffle(unsigned* array, unsigned length) { shuffleTileOrder(array, length); }

void TurnOffTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    makeTileOrder(_seed, _gridSize, targetGrid() != nullptr, _tileOrder);
}

void TurnOffTiles::update(float time) {
    const auto count = static_cast<unsigned>(_tileOrder.size());
    const auto rows = static_cast<unsigned>(_gridSize.height);
    // A height below 1 becomes zero rows, which the remainder below cannot divide by.
    if (rows == 0) return;
    // Rounded down: 10 tiles at time 0.25 give 2 hidden.
    const auto off = static_cast<unsigned>(static_cast<float>(count) * time);
    for (unsigned k = 0; k < count; ++k) {
        const unsigned v = _tileOrder[k];
        // Cells are numbered column by column: with 3 rows, entry 7 is column 2, row 1.
        const Point pos(std::trunc(static_cast<float>(v) / static_cast<float>(rows)), static_cast<float>(v % rows));
        // Setting both states each time brings tiles back if time runs backwards.
        if (k < off)
            turnOffTile(pos);
        else
            turnOnTile(pos);
    }
}

TurnOffTiles* TurnOffTiles::clone() { return create(_duration, _gridSize, _seed); }

}  // namespace tessera
