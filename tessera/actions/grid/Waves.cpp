/*
 * Shifts grid vertices on sine waves along x, y or both, as the two switches chosen at init allow.
 * One phase per update serves both directions, and with both switches off the vertices stay as
 * they are.
 */
#include "tessera/actions/grid/Waves.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

Waves* Waves::create(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                     bool vertical) {
    return makeAutoreleased<Waves>(&Waves::initWithDuration, duration, gridSize, waves, amplitude, horizontal,
                                   vertical);
}

bool Waves::initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                             bool vertical) {
    if (!initWithAmplitude(duration, gridSize, waves, amplitude)) return false;
    _horizontal = horizontal;
    _vertical = vertical;
    return true;
}

void Waves::update(float time) {
    const float a = phase(time);
    forEachVertex([&](int, int, Vertex3F& v) {
        // This has to stay before the y step, which reads the x changed here; swapping them alters
        // the picture when both switches are on.
        if (_vertical) v.x += scaled(std::sin(a + v.y * 0.01f));
        if (_horizontal) v.y += scaled(std::sin(a + v.x * 0.01f));
    });
}

Waves* Waves::clone() { return create(_duration, _gridSize, _count, _amplitude, _horizontal, _vertical); }

}  // namespace tessera
