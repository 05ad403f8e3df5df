/*
 * Fixes the tension of the absolute spline at 0.5 and leaves the motion to the base class. clone
 * and reverse go through create, which sets that tension again, so only duration and points are
 * passed.
 */
#include "tessera/actions/CatmullRomTo.h"

#include "tessera/actions/PointArray.h"
#include "tessera/base/Create.h"

namespace tessera {

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
    return makeAutoreleased<CatmullRomTo>(&CatmullRomTo::initWithDuration, duration, points);
}

bool CatmullRomTo::initWithDuration(float duration, PointArray* points) {
    return CardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CatmullRomTo* CatmullRomTo::clone() { return create(_duration, _points ? _points->clone() : nullptr); }

CatmullRomTo* CatmullRomTo::reverse() { return create(_duration, _points ? _points->reversedCopy() : nullptr); }

}  // namespace tessera
