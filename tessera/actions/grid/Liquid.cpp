/*
 * Adds a sine offset to the x and y of each inner grid vertex, with one phase worked out per
 * update and shared by all vertices.
 */
#include "tessera/actions/grid/Liquid.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return makeAutoreleased<Liquid>(&Liquid::initWithDuration, duration, gridSize, waves, amplitude);
}

bool Liquid::initWithDuration(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return initWithAmplitude(duration, gridSize, waves, amplitude);
}

void Liquid::update(float time) {
    const float a = phase(time);
    forEachInnerVertex([&](int, int, Vertex3F& v) {
        const float y = v.y;
        // Each axis follows its own coordinate: at phase 0, a vertex at x = 157 gets sin(1.57),
        // nearly the full swing.
        v.x += scaled(std::sin(a + v.x * 0.01f));
        v.y += scaled(std::sin(a + y * 0.01f));
    });
}

Liquid* Liquid::clone() { return create(_duration, _gridSize, _count, _amplitude); }

}  // namespace tessera
