/*
 * Lifts grid vertices in z on sine rings around a point. The init stores the centre and radius
 * once the shared wave setup has succeeded, and each update takes one phase for all vertices and
 * fades the wave out towards the radius. Only z changes, so x and y keep their places.
 */
#include "tessera/actions/grid/Ripple3D.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Point& position, float radius,
                           unsigned waves, float amplitude) {
    return makeAutoreleased<Ripple3D>(&Ripple3D::initWithDuration, duration, gridSize, position, radius, waves,
                                      amplitude);
}

bool Ripple3D::initWithDuration(float duration, const Size& gridSize, const Point& position, float radius,
                                unsigned waves, float amplitude) {
    if (!initWithAmplitude(duration, gridSize, waves, amplitude)) return false;
    _position = position;
    _radius = radius;
    return true;
}

void Ripple3D::update(float time) {
    const float a = phase(time);
    forEachVertex([&](int, int, Vertex3F& v) {
        const float dx = _position.x - v.x;
        const float dy = _position.y - v.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Leaves the vertex alone at or beyond the radius; a zero radius also stops here, before
        // the division by it.
        if (!(r < _radius)) return;
        const float s = _radius - r;
        const float share = s / _radius;
        // With radius 100, a vertex 50 away has a share of 0.5 and so a quarter of the full
        // height.
        v.z += scaled(std::sin(a + s * 0.1f)) * (share * share);
    });
}

Ripple3D* Ripple3D::clone() { return create(_duration, _gridSize, _position, _radius, _count, _amplitude); }

}  // namespace tessera
