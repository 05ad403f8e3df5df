/*
 * Wraps the grid's vertices around a cone that narrows and whose apex sinks as time runs. Each
 * update works out the apex and the angle once, then maps every vertex from its distance to the
 * apex.
 */
#include "tessera/actions/grid/PageTurn3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tessera/base/Create.h"

namespace tessera {

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    return makeAutoreleased<PageTurn3D>(
        static_cast<bool (PageTurn3D::*)(float, const Size&)>(&PageTurn3D::initWithDuration), duration, gridSize);
}

void PageTurn3D::update(float time) {
    const float tt = std::max(0.0f, time - 0.25f);
    // The apex holds at -100 for the first quarter, then falls by the square: at time 0.75, tt is
    // 0.5 and ay is -225.
    const float ay = -100.0f - 500.0f * tt * tt;
    // The square root narrows the cone fastest at the start: at time 0.25 the angle has already
    // halved.
    const float theta = kGridHalfPi - kGridHalfPi * std::sqrt(time);
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);
    forEachVertex([&](int, int, Vertex3F& v) {
        const float q = std::sqrt(v.x * v.x + (v.y - ay) * (v.y - ay));
        const float r = q * sinTheta;
        const float alpha = std::asin(v.x / q);
        const float beta = alpha / sinTheta;
        const float cosBeta = std::cos(beta);
        // Past half a turn around the cone, x is pinned to 0.
        const float x = static_cast<double>(beta) <= std::numbers::pi ? r * std::sin(beta) : 0.0f;
        const float y = q + ay - r * (1 - cosBeta) * sinTheta;
        const float z = std::max(r * (1 - cosBeta) * cosTheta / 7, 0.5f);
        v = {x, y, z};
    });
}

PageTurn3D* PageTurn3D::clone() { return create(_duration, _gridSize); }

}  // namespace tessera
