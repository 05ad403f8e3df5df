#pragma once
// Moves the target along a cardinal spline through absolute control points; the tension shapes
// the curve (0.5 is a Catmull-Rom spline). Whatever else moves the node meanwhile stays applied.
// With fewer than two points there is no curve, and the node is left where it is.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"

namespace tessera {

class PointArray;

// The point at lt (0..1) of the cardinal spline segment from p1 to p2, with p0 and p3 its
// neighbours.
Point cardinalSplinePoint(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float tension,
                          float lt);

class CardinalSplineTo : public ActionInterval {
public:
    CardinalSplineTo();
    ~CardinalSplineTo() override;

    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    // Retains the points (the array is not examined).
    bool initWithDuration(float duration, PointArray* points, float tension);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    CardinalSplineTo* clone() override;
    // The same spline through the points in reverse order.
    CardinalSplineTo* reverse() override;
    // Puts the target at the point (nothing before the action has a target).
    virtual void updatePosition(const Point& newPosition);

    PointArray* getPoints() const { return _points; }

protected:
    Retained<PointArray> _points;
    float _deltaT = 0.0f;
    float _tension = 0.0f;
    Point _previousPosition;
    Point _accumulatedDiff;
};

}  // namespace tessera
