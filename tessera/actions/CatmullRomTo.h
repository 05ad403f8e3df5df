#pragma once
// A cardinal spline through absolute control points with the tension fixed at 0.5.
#include "tessera/actions/CardinalSplineTo.h"

namespace tessera {

class CatmullRomTo : public CardinalSplineTo {
public:
    CatmullRomTo() = default;

    static CatmullRomTo* create(float duration, PointArray* points);
    bool initWithDuration(float duration, PointArray* points);

    CatmullRomTo* clone() override;
    CatmullRomTo* reverse() override;
};

}  // namespace tessera
