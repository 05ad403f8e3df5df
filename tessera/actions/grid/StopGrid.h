#pragma once
// Instant switches of a node's grid: StopGrid turns an active grid off (the node draws directly
// again); ReuseGrid lets the next that many effects of the same grid size continue from the
// current deformation instead of starting from a fresh grid.
#include "tessera/actions/ActionInstant.h"

namespace tessera {

class StopGrid : public ActionInstant {
public:
    StopGrid() = default;

    static StopGrid* create();

    void startWithTarget(Node* target) override;
    StopGrid* clone() override;
    // Its clone.
    StopGrid* reverse() override;
};

class ReuseGrid : public ActionInstant {
public:
    ReuseGrid() = default;

    static ReuseGrid* create(int times);
    bool initWithTimes(int times);

    // Adds the count to an active grid's reuse count.
    void startWithTarget(Node* target) override;
    ReuseGrid* clone() override;
    ReuseGrid* reverse() override;

protected:
    int _times = 0;
};

}  // namespace tessera
