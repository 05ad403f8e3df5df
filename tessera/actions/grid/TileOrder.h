#pragma once
// The shuffled tile order of ShuffleTiles and TurnOffTiles. Both reseed the process-wide generator
// at each start (so the same seed gives the same order every time, and also fixes what every later
// rand() user sees), unless the seed has all bits set.
#include <vector>

#include "tessera/base/Size.h"

namespace tessera {

// The seed that leaves the generator as it is.
inline constexpr unsigned kTileOrderKeepSeed = 0xFFFFFFFFu;

// For k from n - 1 down to 0, swaps element k with element rand() mod (k + 1).
void shuffleTileOrder(unsigned* array, unsigned length);

// Reseeds (unless kTileOrderKeepSeed); then, with `build`, `order` becomes 0 .. columns x rows - 1
// shuffled, else empty.
void makeTileOrder(unsigned seed, const Size& gridSize, bool build, std::vector<unsigned>& order);

}  // namespace tessera
