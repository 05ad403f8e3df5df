#pragma once
// A grid mesh of (columns + 1) x (rows + 1) shared vertices: moving one vertex bends the four cells
// around it. Grid point (x, y) is vertex x * (rows + 1) + y.
#include "tessera/effects/GridBase.h"
#include "tessera/textures/TexturedQuad.h"

namespace tessera {

class Grid3D : public GridBase {
public:
    static Grid3D* create(const Size& gridSize);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);

    // The undistorted position of a grid point; (0, 0, 0) outside the grid.
    Vertex3F baseVertex(const Point& pos) const;
    // Moves a grid point; nothing outside the grid.
    void setVertex(const Point& pos, const Vertex3F& vertex);

    void blit() override { blitMesh(); }
    void reuse() override { reuseMesh(); }
    void calculateVertexPoints() override;

protected:
    long long meshVertexCount(int columns, int rows) const override;

private:
    // The float index of a grid point's x, or -1 outside the grid.
    int floatIndex(const Point& pos) const;
};

}  // namespace tessera
