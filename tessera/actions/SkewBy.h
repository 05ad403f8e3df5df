#pragma once
// Skews the target by the given angles (degrees) from its start skew.
#include "tessera/actions/SkewTo.h"

namespace tessera {

class SkewBy : public SkewTo {
public:
    SkewBy() = default;

    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);
    bool initWithDuration(float duration, float deltaSkewX, float deltaSkewY);

    void startWithTarget(Node* target) override;
    SkewBy* clone() override;
    // The opposite skew.
    SkewBy* reverse() override;
};

}  // namespace tessera
