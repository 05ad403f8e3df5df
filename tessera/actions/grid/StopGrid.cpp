/*
 * Changes the state of a target's existing grid in a single step at the start of the action.
 * Neither action creates a grid: a null target, a missing grid or an inactive one is left as it
 * is.
 */
#include "tessera/actions/grid/StopGrid.h"

#include "tessera/base/Create.h"
#include "tessera/effects/GridBase.h"
#include "tessera/scene/Node.h"

namespace tessera {

StopGrid* StopGrid::create() { return newAutoreleased<StopGrid>(); }

void StopGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    GridBase* grid = target ? target->getGrid() : nullptr;
    if (grid && grid->isActive()) grid->setActive(false);
}

StopGrid* StopGrid::clone() { return create(); }

// Reversing does not turn the grid back on; the copy switches it off as well.
StopGrid* StopGrid::reverse() { return clone(); }

ReuseGrid* ReuseGrid::create(int times) { return makeAutoreleased<ReuseGrid>(&ReuseGrid::initWithTimes, times); }

bool ReuseGrid::initWithTimes(int times) {
    _times = times;
    return true;
}

void ReuseGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    GridBase* grid = target ? target->getGrid() : nullptr;
    // The count adds to what is left: 1 remaining plus 2 times gives 3.
    if (grid && grid->isActive()) grid->setReuseGrid(grid->getReuseGrid() + _times);
}

ReuseGrid* ReuseGrid::clone() { return create(_times); }

ReuseGrid* ReuseGrid::reverse() { return clone(); }

}  // namespace tessera
