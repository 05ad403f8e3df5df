/*
 * Connects grid effects to the grid on their target node. Starting either adopts the node's
 * reusable grid or installs a new one from the virtual getGrid, and records whether that
 * succeeded. Every later vertex or tile access goes through startedGrid, which gives null unless
 * the start succeeded, so an effect without a grid draws nothing.
 */
#include "tessera/actions/grid/GridAction.h"

#include <cstdlib>

#include "tessera/actions/ReverseTime.h"
#include "tessera/scene/Node.h"

namespace tessera {

float gridJitter(int range) {
    if (range <= 0) return 0.0f;
    const long long span = 2LL * range;
    // A range of 3 gives whole numbers from -3 to 2: a draw of 10 becomes 10 % 6 - 3 = 1. The
    // upper end is never reached.
    return static_cast<float>(static_cast<long long>(std::rand()) % span - range);
}

void offsetQuad(Quad3& quad, float dx, float dy) {
    for (Vertex3F* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        v->x += dx;
        v->y += dy;
    }
}

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _gridSize = gridSize;
    return true;
}

ActionInterval* GridAction::reverse() { return ReverseTime::create(this); }

GridBase* GridAction::getGrid() { return nullptr; }

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared first because the action may be started again, and the early returns below must
    // leave it false.
    _ownsTargetGrid = false;
    if (!target) return;
    GridBase* current = target->getGrid();
    // A positive reuse count settles the matter here: a grid that is off or of another size is
    // neither adopted nor replaced.
    if (current && current->getReuseGrid() > 0) {
        const Size& size = current->getGridSize();
        if (current->isActive() && size.width == _gridSize.width && size.height == _gridSize.height) {
            current->reuse();
            _ownsTargetGrid = true;
        }
        return;
    }
    // The new grid is made only once it is known to be needed: it holds a window-sized texture.
    GridBase* grid = getGrid();
    if (!grid) return;
    // The old grid is switched off while it is still the node's grid, before setGrid replaces it.
    if (current && current->isActive()) current->setActive(false);
    target->setGrid(grid);
    grid->setActive(true);
    _ownsTargetGrid = true;
}

// Looks the grid up on the target at each call instead of holding a pointer to it.
GridBase* GridAction::startedGrid() const { return _ownsTargetGrid && _target ? _target->getGrid() : nullptr; }

GridBase* Grid3DAction::getGrid() { return Grid3D::create(_gridSize); }

// The cast also gives null when an adopted grid is not a Grid3D, since reuse compares only size
// and active state.
Grid3D* Grid3DAction::targetGrid() const { return dynamic_cast<Grid3D*>(startedGrid()); }

Vertex3F Grid3DAction::referenceVertexAt(const Point& pos) const {
    Grid3D* grid = targetGrid();
    return grid ? grid->baseVertex(pos) : Vertex3F{0, 0, 0};
}

void Grid3DAction::setVertexAt(const Point& pos, const Vertex3F& vertex) {
    if (Grid3D* grid = targetGrid()) grid->setVertex(pos, vertex);
}

GridBase* TiledGrid3DAction::getGrid() { return TiledGrid3D::create(_gridSize); }

TiledGrid3D* TiledGrid3DAction::targetGrid() const { return dynamic_cast<TiledGrid3D*>(startedGrid()); }

Quad3 TiledGrid3DAction::referenceTileAt(const Point& pos) const {
    TiledGrid3D* grid = targetGrid();
    return grid ? grid->baseTile(pos) : Quad3{};
}

void TiledGrid3DAction::setTileAt(const Point& pos, const Quad3& quad) {
    if (TiledGrid3D* grid = targetGrid()) grid->setTile(pos, quad);
}

void TiledGrid3DAction::showTile(const Point& pos) { setTileAt(pos, referenceTileAt(pos)); }

void TiledGrid3DAction::hideTile(const Point& pos) { setTileAt(pos, Quad3{}); }

void TiledGrid3DAction::jitterQuad(Quad3& quad, int range, bool z) {
    // The corner order and the x, y, z passes fix which random draw goes to which coordinate;
    // changing them alters the result for a given seed.
    Vertex3F* corners[] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (Vertex3F* v : corners) v->x += gridJitter(range);
    for (Vertex3F* v : corners) v->y += gridJitter(range);
    if (z)
        for (Vertex3F* v : corners) v->z += gridJitter(range);
}

}  // namespace tessera
