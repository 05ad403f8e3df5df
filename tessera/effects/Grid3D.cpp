/*
 * Builds an indexed mesh over the captured texture and lets callers move single grid points.
 * baseVertex() reads the resting positions while setVertex() writes the live ones, so a distortion
 * worked out from the former does not pile up until reuseMesh() makes the live positions the new
 * rest. Both find their floats through floatIndex(), which turns away points off the grid.
 */
#include "tessera/effects/Grid3D.h"

#include <algorithm>

#include "tessera/base/Create.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

Grid3D* Grid3D::create(const Size& gridSize) {
    return makeAutoreleased<Grid3D>(static_cast<InitWithWindow>(&GridBase::initWithSize), gridSize);
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return makeAutoreleased<Grid3D>(static_cast<InitWithTexture>(&GridBase::initWithSize), gridSize, texture, flipped);
}

long long Grid3D::meshVertexCount(int columns, int rows) const {
    // Widened before adding and multiplying, so large sides cannot overflow int ahead of the limit
    // check in acceptGridSize().
    return (static_cast<long long>(columns) + 1) * (static_cast<long long>(rows) + 1);
}

int Grid3D::floatIndex(const Point& pos) const {
    // Written as a negated range test so that NaN coordinates are refused too.
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x <= _gridSize.width && pos.y <= _gridSize.height)) return -1;
    // On a grid of 4 x 3 cells a column holds 4 points, so point (2, 1) is vertex 9 and starts at
    // float 27.
    const int index = static_cast<int>((pos.x * (_gridSize.height + 1) + pos.y) * 3);
    // The grid size can change without a rebuild, so the index is checked against the real array
    // as well. The resting and live arrays have the same length, which lets one check serve both.
    return index + 3 <= static_cast<int>(_baseVertices.size()) ? index : -1;
}

Vertex3F Grid3D::baseVertex(const Point& pos) const {
    const int i = floatIndex(pos);
    if (i < 0) return Vertex3F{0, 0, 0};
    return Vertex3F{_baseVertices[i], _baseVertices[i + 1], _baseVertices[i + 2]};
}

void Grid3D::setVertex(const Point& pos, const Vertex3F& vertex) {
    const int i = floatIndex(pos);
    if (i < 0) return;
    _vertices[i] = vertex.x;
    _vertices[i + 1] = vertex.y;
    _vertices[i + 2] = vertex.z;
}

void Grid3D::calculateVertexPoints() {
    if (!_texture) return;
    const float width = static_cast<float>(_texture->getPixelsWide());
    const float height = static_cast<float>(_texture->getPixelsHigh());
    const float imageH = _texture->getContentSizeInPixels().height;
    const int cols = columns(), rws = rows();
    const size_t points = static_cast<size_t>(cols + 1) * static_cast<size_t>(rws + 1);
    _vertices.assign(points * 3, 0.0f);
    _texCoordinates.assign(points * 2, 0.0f);
    _indices.assign(static_cast<size_t>(cols) * rws * 6, 0);

    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rws; ++y) {
            const int idx = x + y * cols;
            // Vertices are numbered up each column: with 3 rows, cell (1, 2) has a = 6, b = 10, c
            // = 11 and d = 7. Its two triangles share the diagonal from b to d.
            const GLushort a = static_cast<GLushort>(x * (rws + 1) + y);
            const GLushort b = static_cast<GLushort>((x + 1) * (rws + 1) + y);
            const GLushort c = static_cast<GLushort>((x + 1) * (rws + 1) + (y + 1));
            const GLushort d = static_cast<GLushort>(x * (rws + 1) + (y + 1));
            const GLushort cell[6] = {a, b, d, b, c, d};
            std::copy(cell, cell + 6, _indices.begin() + 6 * idx);

            const float x1 = x * _step.x, x2 = x1 + _step.x, y1 = y * _step.y, y2 = y1 + _step.y;
            const GLushort corners[4] = {a, b, c, d};
            const Point positions[4] = {Point(x1, y1), Point(x2, y1), Point(x2, y2), Point(x1, y2)};
            for (int i = 0; i < 4; ++i) {
                // Neighbouring cells share corners, so an inner point is written four times, each
                // time for the same grid position.
                const size_t v = corners[i];
                _vertices[v * 3] = positions[i].x;
                _vertices[v * 3 + 1] = positions[i].y;
                _vertices[v * 3 + 2] = 0.0f;
                _texCoordinates[v * 2] = positions[i].x / width;
                // Flipping mirrors within the content, not the whole texture: with content 320
                // high in a texture of 512, the row at y = 0 reads 320 / 512 = 0.625 and the row
                // at y = 320 reads 0.
                _texCoordinates[v * 2 + 1] =
                    _isTextureFlipped ? (imageH - positions[i].y) / height : positions[i].y / height;
            }
        }
    }
    _baseVertices = _vertices;
}

}  // namespace tessera
