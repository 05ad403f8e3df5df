/*
 * Builds and edits a mesh in which each grid cell has four vertices of its own, so moving one tile
 * leaves its neighbours in place. calculateVertexPoints fills the positions, texture coordinates
 * and indices from the texture, step and grid size, then saves the positions as the base. Callers
 * read a tile with baseTile and write it with setTile, which changes the current positions but not
 * the base. Both locate the tile through floatIndex, so the mesh must have been built first.
 */
#include "tessera/effects/TiledGrid3D.h"

#include <cstring>

#include "tessera/base/Create.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

// baseTile and setTile copy a Quad3 straight over the float arrays; padding or a wider vertex type
// would shift the corners.
static_assert(sizeof(Quad3) == 12 * sizeof(GLfloat), "a tile is twelve floats");

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
    return makeAutoreleased<TiledGrid3D>(static_cast<InitWithWindow>(&GridBase::initWithSize), gridSize);
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return makeAutoreleased<TiledGrid3D>(static_cast<InitWithTexture>(&GridBase::initWithSize), gridSize, texture,
                                         flipped);
}

long long TiledGrid3D::meshVertexCount(int columns, int rows) const {
    // Widened before multiplying, so a huge grid cannot overflow int and slip under the limit. 128
    // x 128 cells need exactly 65536 vertices, the most allowed.
    return 4 * static_cast<long long>(columns) * static_cast<long long>(rows);
}

int TiledGrid3D::floatIndex(const Point& pos) const {
    // Written as a negated test so that a NaN coordinate is refused too.
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x < _gridSize.width && pos.y < _gridSize.height)) return -1;
    // Tiles run up each column, twelve floats apiece: with 4 rows, tile (2, 1) is quad 9 and
    // starts at float 108.
    const int index = static_cast<int>((pos.y + _gridSize.height * pos.x) * 4 * 3);
    // The grid size can change without a rebuild, so the index is also checked against the mesh
    // that exists.
    return index + 12 <= static_cast<int>(_baseVertices.size()) ? index : -1;
}

Quad3 TiledGrid3D::baseTile(const Point& pos) const {
    Quad3 quad{};
    const int i = floatIndex(pos);
    if (i >= 0) std::memcpy(&quad, &_baseVertices[i], sizeof quad);
    return quad;
}

void TiledGrid3D::setTile(const Point& pos, const Quad3& quad) {
    const int i = floatIndex(pos);
    if (i >= 0) std::memcpy(&_vertices[i], &quad, sizeof quad);
}

void TiledGrid3D::calculateVertexPoints() {
    if (!_texture) return;
    const float width = static_cast<float>(_texture->getPixelsWide());
    const float height = static_cast<float>(_texture->getPixelsHigh());
    const float imageH = _texture->getContentSizeInPixels().height;
    const int cols = columns(), rws = rows();
    const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rws);
    _vertices.assign(n * 12, 0.0f);
    _texCoordinates.assign(n * 8, 0.0f);
    _indices.assign(n * 6, 0);

    GLfloat* vertex = _vertices.data();
    GLfloat* tex = _texCoordinates.data();
    // Columns outside, rows inside: floatIndex relies on this order.
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rws; ++y) {
            const float x1 = x * _step.x, x2 = x1 + _step.x, y1 = y * _step.y, y2 = y1 + _step.y;
            const GLfloat corners[12] = {x1, y1, 0, x2, y1, 0, x1, y2, 0, x2, y2, 0};
            std::memcpy(vertex, corners, sizeof corners);
            vertex += 12;
            // Flipping mirrors within the image height but still divides by the full texture
            // height: for an image of 480 in a texture of 512, y = 0 maps to 480 / 512 = 0.9375.
            const float ny1 = _isTextureFlipped ? imageH - y1 : y1;
            const float ny2 = _isTextureFlipped ? imageH - y2 : y2;
            const GLfloat coords[8] = {x1 / width, ny1 / height, x2 / width, ny1 / height,
                                       x1 / width, ny2 / height, x2 / width, ny2 / height};
            std::memcpy(tex, coords, sizeof coords);
            tex += 8;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const GLushort first = static_cast<GLushort>(4 * i);
        // Two triangles share the diagonal from bottom-right to top-left; tile 1 gives 4, 5, 6 and
        // 5, 6, 7.
        const GLushort quad[6] = {first,
                                  static_cast<GLushort>(first + 1),
                                  static_cast<GLushort>(first + 2),
                                  static_cast<GLushort>(first + 1),
                                  static_cast<GLushort>(first + 2),
                                  static_cast<GLushort>(first + 3)};
        std::memcpy(&_indices[6 * i], quad, sizeof quad);
    }
    _baseVertices = _vertices;
}

}  // namespace tessera
