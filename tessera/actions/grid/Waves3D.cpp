/*
 * Moves grid vertices in z on a sine wave, leaving x and y alone.
 */
#include "tessera/actions/grid/Waves3D.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return makeAutoreleased<Waves3D>(&Waves3D::initWithDuration, duration, gridSize, waves, amplitude);
}

bool Waves3D::initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return initWithAmplitude(duration, gridSize, waves, amplitude);
}

void Waves3D::update(float time) {
    const float a = phase(time);
    // Vertices with the same x + y share a height, so the crests run diagonally; the wave repeats
    // about every 628 units of that sum.
    forEachVertex([&](int, int, Vertex3F& v) { v.z += scaled(std::sin(a + (v.x + v.y) * 0.01f)); });
}

Waves3D* Waves3D::clone() { return create(_duration, _gridSize, _count, _amplitude); }

}  // namespace tessera
