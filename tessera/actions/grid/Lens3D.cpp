/*
 * Raises or sinks the grid vertices within a radius of a centre point to form a lens. The shape
 * does not depend on time, so update redraws only while the dirty flag is set, by initialisation
 * or by a move of the centre.
 */
#include "tessera/actions/grid/Lens3D.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Point& position, float radius) {
    return makeAutoreleased<Lens3D>(&Lens3D::initWithDuration, duration, gridSize, position, radius);
}

bool Lens3D::initWithDuration(float duration, const Size& gridSize, const Point& position, float radius) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _radius = radius;
    _lensEffect = 0.7f;
    _concave = false;
    _dirty = true;
    return true;
}

void Lens3D::setPosition(const Point& position) {
    if (position.x == _position.x && position.y == _position.y) return;
    _position = position;
    _dirty = true;
}

void Lens3D::update(float) {
    if (!_dirty) return;
    forEachVertex([&](int, int, Vertex3F& v) {
        const float dx = _position.x - v.x;
        const float dy = _position.y - v.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        // A vertex exactly at the centre keeps its reference place, as dividing by r would fail
        // there. Vertices outside the radius are still redrawn undistorted, which clears the
        // lens's former position.
        if (!(r < _radius && r > 0.0f)) return;
        float p = (_radius - r) / _radius;
        // Keeps the logarithm below from receiving 0.
        if (p == 0.0f) p = 0.001f;
        // This is p to the power _lensEffect, times the radius. With radius 100, r 50 and effect
        // 0.7, it gives about 61.6, and z changes by about 43.1.
        const float newRadius = std::exp(std::log(p) * _lensEffect) * _radius;
        const float lx = dx / r * newRadius;
        const float ly = dy / r * newRadius;
        v.z += (_concave ? -1.0f : 1.0f) * std::sqrt(lx * lx + ly * ly) * _lensEffect;
    });
    _dirty = false;
}

Lens3D* Lens3D::clone() { return create(_duration, _gridSize, _position, _radius); }

}  // namespace tessera
