#include "tessera/actions/grid/TileOrder.h"

#include <cstdlib>
#include <numeric>
#include <utility>

namespace tessera {

void shuffleTileOrder(unsigned* array, unsigned length) {
    for (long long k = static_cast<long long>(length) - 1; k >= 0; --k) {
        const long long m = static_cast<long long>(std::rand()) % (k + 1);
        std::swap(array[k], array[m]);
    }
}

void makeTileOrder(unsigned seed, const Size& gridSize, bool build, std::vector<unsigned>& order) {
    if (seed != kTileOrderKeepSeed) std::srand(seed);
    order.clear();
    if (!build) return;
    const float cells = gridSize.width * gridSize.height;
    // A grid of no cells (or a size that is not a number) has no tiles.
    const unsigned count = cells >= 1.0f ? static_cast<unsigned>(cells) : 0u;
    order.assign(count, 0u);
    std::iota(order.begin(), order.end(), 0u);
    if (count > 0) shuffleTileOrder(order.data(), count);
}

}  // namespace tessera
