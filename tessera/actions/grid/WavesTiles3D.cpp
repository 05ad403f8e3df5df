/*
 * Gives the tiles of a grid their heights, either as a travelling wave or as a two-phase jump.
 * Both classes pass their count and amplitude to initWithAmplitude, each update works out the
 * heights for the given time, and clone feeds the stored parameters back to create.
 */
#include "tessera/actions/grid/WavesTiles3D.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return makeAutoreleased<WavesTiles3D>(&WavesTiles3D::initWithDuration, duration, gridSize, waves, amplitude);
}

bool WavesTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return initWithAmplitude(duration, gridSize, waves, amplitude);
}

void WavesTiles3D::update(float time) {
    const float a = phase(time);
    forEachTile([&](int, int, Quad3& q) {
        // The wave runs along x + y of the bottom-left corner: a tile whose sum is 100 is one
        // radian ahead of a tile at 0.
        const float z = scaled(std::sin(a + (q.bl.x + q.bl.y) * 0.01f));
        q.bl.z = q.br.z = q.tl.z = q.tr.z = z;
    });
}

WavesTiles3D* WavesTiles3D::clone() { return create(_duration, _gridSize, _count, _amplitude); }

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned jumps, float amplitude) {
    return makeAutoreleased<JumpTiles3D>(&JumpTiles3D::initWithDuration, duration, gridSize, jumps, amplitude);
}

bool JumpTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned jumps, float amplitude) {
    return initWithAmplitude(duration, gridSize, jumps, amplitude);
}

void JumpTiles3D::update(float time) {
    const float a = scaled(std::sin(phase(time)));
    const float b = scaled(std::sin((time * static_cast<float>(_count) * 2 + 1) * kGridPi));
    forEachTile([&](int i, int j, Quad3& q) {
        const float lift = (i + j) % 2 == 0 ? a : b;
        // The lift is added to the depth the quad already has, while WavesTiles3D overwrites it.
        // Tile (0,0) takes a, and (0,1) and (1,0) take b.
        for (Vertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->z += lift;
    });
}

JumpTiles3D* JumpTiles3D::clone() { return create(_duration, _gridSize, _count, _amplitude); }

}  // namespace tessera
