/*
 * Rotates each grid vertex around a chosen point by an angle that swings with time. The angle
 * grows with the vertex's distance in cells from the grid's middle, while the rotation itself is
 * centred on the position.
 */
#include "tessera/actions/grid/Twirl.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

Twirl* Twirl::create(float duration, const Size& gridSize, const Point& position, unsigned twirls, float amplitude) {
    return makeAutoreleased<Twirl>(&Twirl::initWithDuration, duration, gridSize, position, twirls, amplitude);
}

bool Twirl::initWithDuration(float duration, const Size& gridSize, const Point& position, unsigned twirls,
                             float amplitude) {
    if (!initWithAmplitude(duration, gridSize, twirls, amplitude)) return false;
    _position = position;
    return true;
}

void Twirl::update(float time) {
    const Point c = _position;
    // The quarter-turn shift makes this the negative sine of the phase, so the picture is unturned
    // at phase 0.
    const float swing = std::cos(kGridHalfPi + phase(time));
    const float midColumn = _gridSize.width / 2;
    const float midRow = _gridSize.height / 2;
    forEachVertex([&](int i, int j, Vertex3F& v) {
        const float ci = static_cast<float>(i) - midColumn;
        const float cj = static_cast<float>(j) - midRow;
        const float r = std::sqrt(ci * ci + cj * cj);
        // In radians: 5 cells out, with amplitude 2 and both swing and rate at 1, the angle is 1.
        const float a = r * swing * _amplitude * 0.1f * _amplitudeRate;
        // Both offsets are taken before v changes, as each new coordinate needs the two old ones.
        const float dx = v.x - c.x;
        const float dy = v.y - c.y;
        v.x = c.x + std::cos(a) * dx + std::sin(a) * dy;
        v.y = c.y + std::cos(a) * dy - std::sin(a) * dx;
    });
}

Twirl* Twirl::clone() { return create(_duration, _gridSize, _position, _count, _amplitude); }

}  // namespace tessera
