#pragma once
// Hides the tiles one after another in a shuffled order; at t = 1 every tile is off.
#include <vector>

#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class TurnOffTiles : public TiledGrid3DAction {
public:
    TurnOffTiles() = default;

    // Seed 0: the same order at every start.
    static TurnOffTiles* create(float duration, const Size& gridSize);
    // A seed with all bits set keeps the generator's sequence; any other reseeds it at each start.
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned seed);
    bool initWithDuration(float duration, const Size& gridSize, unsigned seed);

    // Builds the shuffled order afresh.
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TurnOffTiles* clone() override;

    static void shuffle(unsigned* array, unsigned length);
    void turnOnTile(const Point& pos) { showTile(pos); }
    void turnOffTile(const Point& pos) { hideTile(pos); }

    unsigned getTilesCount() const { return static_cast<unsigned>(_tileOrder.size()); }
    const std::vector<unsigned>& getTileOrder() const { return _tileOrder; }

protected:
    unsigned _seed = 0;
    std::vector<unsigned> _tileOrder;
};

}  // namespace tessera
