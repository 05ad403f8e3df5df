#pragma once
// Skews the target to the given angles (degrees). The start skew X is taken modulo 180 and the
// start skew Y modulo 360, and each turn is brought into -180..180.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class SkewTo : public ActionInterval {
public:
    SkewTo() = default;

    static SkewTo* create(float duration, float skewX, float skewY);
    bool initWithDuration(float duration, float skewX, float skewY);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    SkewTo* clone() override;
    // No reverse of an absolute skew: null.
    SkewTo* reverse() override;

protected:
    float _skewX = 0.0f;  // the relative amounts of a SkewBy; 0 in a SkewTo
    float _skewY = 0.0f;
    float _startSkewX = 0.0f;
    float _startSkewY = 0.0f;
    float _endSkewX = 0.0f;
    float _endSkewY = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

}  // namespace tessera
