#pragma once
// A grid of separate quads, one per cell, so that cells can move apart. Tile (x, y) is quad
// x * rows + y; its four vertices are bottom-left, bottom-right, top-left, top-right.
#include "tessera/effects/GridBase.h"
#include "tessera/textures/TexturedQuad.h"

namespace tessera {

// The four corners of a tile: bottom-left, bottom-right, top-left, top-right.
struct Quad3 {
    Vertex3F bl, br, tl, tr;
};

class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);

    // The undistorted corners of a tile; all zero outside the grid.
    Quad3 baseTile(const Point& pos) const;
    // Moves a tile's corners; nothing outside the grid.
    void setTile(const Point& pos, const Quad3& quad);

    void blit() override { blitMesh(); }
    void reuse() override { reuseMesh(); }
    void calculateVertexPoints() override;

protected:
    long long meshVertexCount(int columns, int rows) const override;

private:
    // The float index of a tile's first corner, or -1 outside the grid.
    int floatIndex(const Point& pos) const;
};

}  // namespace tessera
