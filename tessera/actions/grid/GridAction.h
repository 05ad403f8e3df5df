#pragma once
// The grid effects' base: starting one installs a grid of the action's kind and size on the target
// and switches it on, or, while the target's grid is marked for reuse, continues from that grid's
// current deformation. Grid3DAction moves the shared vertices of a Grid3D, TiledGrid3DAction the
// separate tiles of a TiledGrid3D. The grid stays on after the effect ends (StopGrid turns it off).
//
// An effect that installed nothing (a reused grid that is off or of another size, or a grid that
// could not be made) leaves the node's grid alone, and its updates change nothing.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Size.h"
#include "tessera/effects/Grid3D.h"
#include "tessera/effects/TiledGrid3D.h"

namespace tessera {

// The effects' float pi and pi / 2.
inline constexpr float kGridPi = 3.1415927f;
inline constexpr float kGridHalfPi = 1.5707964f;

// (rand() mod (range * 2)) - range from the process-wide generator, as a float; a range of 0 or
// below means no jitter (and draws nothing). Worked in 64 bits so that range * 2 cannot overflow.
float gridJitter(int range);

// Adds (dx, dy) to all four corners.
void offsetQuad(Quad3& quad, float dx, float dy);

class GridAction : public ActionInterval {
public:
    GridAction() = default;

    // The grid size is columns x rows.
    bool initWithDuration(float duration, const Size& gridSize);

    GridAction* clone() override = 0;
    // A ReverseTime around a clone.
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;

    // A new autoreleased grid of the action's kind and size; null here.
    virtual GridBase* getGrid();

    const Size& getGridSize() const { return _gridSize; }

protected:
    // The target's grid when this action's start installed or reused it, else null.
    GridBase* startedGrid() const;

    Size _gridSize;

private:
    bool _ownsTargetGrid = false;
};

class Grid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

    // The undistorted vertex at column i, row j; zeros when there is none.
    Vertex3F referenceVertexAt(const Point& pos) const;
    // Moves the drawn vertex; nothing when there is none.
    void setVertexAt(const Point& pos, const Vertex3F& vertex);

protected:
    // The target's grid as a Grid3D (see startedGrid).
    Grid3D* targetGrid() const;
    // The pass over every vertex: i from 0 while i < columns + 1, j inside it likewise; `move`
    // changes the reference vertex (i, j), which is then drawn. Nothing without a grid.
    template <typename Move>
    void forEachVertex(Move&& move) {
        passOver(0, _gridSize.width + 1, _gridSize.height + 1, move);
    }
    // The same over the inner vertices only: i from 1 while i < columns, j likewise.
    template <typename Move>
    void forEachInnerVertex(Move&& move) {
        passOver(1, _gridSize.width, _gridSize.height, move);
    }

private:
    template <typename Move>
    void passOver(int first, float columnEnd, float rowEnd, Move& move);
};

class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

    // The undistorted corners of tile (i, j); zeros when there is none.
    Quad3 referenceTileAt(const Point& pos) const;
    void setTileAt(const Point& pos, const Quad3& quad);

protected:
    // The tile back at its reference corners; an all-zero tile, which is not drawn.
    void showTile(const Point& pos);
    void hideTile(const Point& pos);
    // Jitter on the x of the four corners (bottom-left, bottom-right, top-left, top-right), then on
    // their y, then, with `z`, on their z.
    static void jitterQuad(Quad3& quad, int range, bool z);

protected:
    TiledGrid3D* targetGrid() const;
    // The pass over every tile: i from 0 while i < columns, j inside it while j < rows.
    template <typename Move>
    void forEachTile(Move&& move);
};

template <typename Move>
void Grid3DAction::passOver(int first, float columnEnd, float rowEnd, Move& move) {
    Grid3D* grid = targetGrid();
    if (!grid) return;
    for (int i = first; static_cast<float>(i) < columnEnd; ++i) {
        for (int j = first; static_cast<float>(j) < rowEnd; ++j) {
            const Point pos(static_cast<float>(i), static_cast<float>(j));
            Vertex3F v = grid->baseVertex(pos);
            move(i, j, v);
            grid->setVertex(pos, v);
        }
    }
}

template <typename Move>
void TiledGrid3DAction::forEachTile(Move&& move) {
    TiledGrid3D* grid = targetGrid();
    if (!grid) return;
    for (int i = 0; static_cast<float>(i) < _gridSize.width; ++i) {
        for (int j = 0; static_cast<float>(j) < _gridSize.height; ++j) {
            const Point pos(static_cast<float>(i), static_cast<float>(j));
            Quad3 q = grid->baseTile(pos);
            move(i, j, q);
            grid->setTile(pos, q);
        }
    }
}

}  // namespace tessera
