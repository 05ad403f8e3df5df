/*
 * Fixes the tension of the relative spline at 0.5 and leaves the motion to the base classes. clone
 * and reverse are overridden so that the result is again a CatmullRomBy.
 */
#include "tessera/actions/CatmullRomBy.h"

#include "tessera/actions/PointArray.h"
#include "tessera/base/Create.h"

namespace tessera {

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
    return makeAutoreleased<CatmullRomBy>(&CatmullRomBy::initWithDuration, duration, points);
}

bool CatmullRomBy::initWithDuration(float duration, PointArray* points) {
    return CardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CatmullRomBy* CatmullRomBy::clone() { return create(_duration, _points ? _points->clone() : nullptr); }

// reversedRelativePoints already returns a new array, so no further clone is needed.
CatmullRomBy* CatmullRomBy::reverse() { return create(_duration, reversedRelativePoints(_points)); }

}  // namespace tessera
