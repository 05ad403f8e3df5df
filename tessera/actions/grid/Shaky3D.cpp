/*
 * Offsets each grid vertex by random jitter on every update. The elapsed time is ignored, so the
 * shaking neither grows nor fades over the duration.
 */
#include "tessera/actions/grid/Shaky3D.h"

#include "tessera/base/Create.h"

namespace tessera {

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return makeAutoreleased<Shaky3D>(&Shaky3D::initWithDuration, duration, gridSize, range, shakeZ);
}

bool Shaky3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shakeZ = shakeZ;
    return true;
}

void Shaky3D::update(float) {
    forEachVertex([&](int, int, Vertex3F& v) {
        // Every axis draws its own number, so a vertex moves in any direction; z draws one only
        // when asked, which also changes how many are drawn per vertex.
        v.x += gridJitter(_range);
        v.y += gridJitter(_range);
        if (_shakeZ) v.z += gridJitter(_range);
    });
}

Shaky3D* Shaky3D::clone() { return create(_duration, _gridSize, _range, _shakeZ); }

}  // namespace tessera
