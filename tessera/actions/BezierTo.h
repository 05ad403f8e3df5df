#pragma once
// Moves the target along a cubic Bezier curve to an absolute end point through absolute control
// points (in the parent's coordinates); the relative curve is taken anew at every start.
#include "tessera/actions/BezierBy.h"

namespace tessera {

class BezierTo : public BezierBy {
public:
    BezierTo() = default;

    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierTo* clone() override;
    // No reverse of an absolute curve: null.
    BezierTo* reverse() override;

protected:
    BezierConfig _toConfig;
};

}  // namespace tessera
