#pragma once
// A cardinal spline through control points relative to the target's start, with the tension fixed
// at 0.5.
#include "tessera/actions/CardinalSplineBy.h"

namespace tessera {

class CatmullRomBy : public CardinalSplineBy {
public:
    CatmullRomBy() = default;

    static CatmullRomBy* create(float duration, PointArray* points);
    bool initWithDuration(float duration, PointArray* points);

    CatmullRomBy* clone() override;
    CatmullRomBy* reverse() override;
};

}  // namespace tessera
