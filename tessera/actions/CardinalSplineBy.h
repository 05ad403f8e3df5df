#pragma once
// A cardinal spline through control points relative to the target's position at start.
#include "tessera/actions/CardinalSplineTo.h"

namespace tessera {

class CardinalSplineBy : public CardinalSplineTo {
public:
    CardinalSplineBy() = default;

    static CardinalSplineBy* create(float duration, PointArray* points, float tension);

    void startWithTarget(Node* target) override;
    CardinalSplineBy* clone() override;
    // The same path travelled back from its end: the relative points mirrored and reversed.
    CardinalSplineBy* reverse() override;
    void updatePosition(const Point& newPosition) override;

    // The relative control points of the reversed path of `points` (a new array).
    static PointArray* reversedRelativePoints(PointArray* points);

protected:
    Point _startPosition;
};

}  // namespace tessera
