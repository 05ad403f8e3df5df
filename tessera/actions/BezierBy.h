#pragma once
// Moves the target along a cubic Bezier curve from where it is, with the end and control points
// relative to its start. Stacks with other position actions as MoveBy does.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Point.h"

namespace tessera {

struct BezierConfig {
    Point endPosition;
    Point controlPoint1;
    Point controlPoint2;
};

class BezierBy : public ActionInterval {
public:
    BezierBy() = default;

    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    BezierBy* clone() override;
    // The same curve travelled back to the start.
    BezierBy* reverse() override;

protected:
    BezierConfig _config;
    Point _startPosition;
    Point _previousPosition;
};

}  // namespace tessera
