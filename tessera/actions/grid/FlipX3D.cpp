#include "tessera/actions/grid/FlipX3D.h"

#include <cmath>

#include "tessera/base/Create.h"

namespace tessera {

FlipX3D* FlipX3D::create(float duration) {
    return makeAutoreleased<FlipX3D>(static_cast<bool (FlipX3D::*)(float)>(&FlipX3D::initWithDuration), duration);
}

bool FlipX3D::initWithDuration(float duration) { return GridAction::initWithDuration(duration, Size(1, 1)); }

bool FlipX3D::initWithSize(const Size& gridSize, float duration) {
    if (gridSize.width != 1.0f || gridSize.height != 1.0f) return false;
    return GridAction::initWithDuration(duration, gridSize);
}

FlipX3D* FlipX3D::clone() { return makeAutoreleased<FlipX3D>(&FlipX3D::initWithSize, _gridSize, _duration); }

namespace {

// Turns the one cell over about its middle line across `axis` (x or y). `nearEdge` holds the two
// grid points at the low end of the axis, `farEdge` those at the high end. The edge that starts at
// the high end is drawn at `along`, rising; the other is moved back by it, sinking.
void flipCell(Grid3DAction& action, float time, float Vertex3F::*axis, const Point (&nearEdge)[2],
              const Point (&farEdge)[2]) {
    const float high = action.referenceVertexAt(Point(1, 1)).*axis;
    const float low = action.referenceVertexAt(Point(0, 0)).*axis;
    const bool forward = high > low;
    const float edge = forward ? high : low;
    const float angle = kGridPi * time;
    const float along = edge - edge * std::cos(angle / 2);
    const float dz = std::fabs(std::floor(edge * std::sin(angle) / 4));
    for (const Point& p : forward ? nearEdge : farEdge) {
        Vertex3F v = action.referenceVertexAt(p);
        v.*axis = along;
        v.z += dz;
        action.setVertexAt(p, v);
    }
    for (const Point& p : forward ? farEdge : nearEdge) {
        Vertex3F v = action.referenceVertexAt(p);
        v.*axis -= along;
        v.z -= dz;
        action.setVertexAt(p, v);
    }
}

}  // namespace

void FlipX3D::update(float time) {
    flipCell(*this, time, &Vertex3F::x, {Point(0, 0), Point(0, 1)}, {Point(1, 0), Point(1, 1)});
}

FlipY3D* FlipY3D::create(float duration) {
    return makeAutoreleased<FlipY3D>(static_cast<bool (FlipY3D::*)(float)>(&FlipY3D::initWithDuration), duration);
}

FlipY3D* FlipY3D::clone() { return makeAutoreleased<FlipY3D>(&FlipY3D::initWithSize, _gridSize, _duration); }

void FlipY3D::update(float time) {
    flipCell(*this, time, &Vertex3F::y, {Point(0, 0), Point(1, 0)}, {Point(0, 1), Point(1, 1)});
}

}  // namespace tessera
