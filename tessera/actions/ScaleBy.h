#pragma once
// Multiplies the target's scale by the given factors over the duration.
#include "tessera/actions/ScaleTo.h"

namespace tessera {

class ScaleBy : public ScaleTo {
public:
    ScaleBy() = default;

    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() override;
    // A scale by the inverse factors (a factor of 0 reverses to infinity).
    ScaleBy* reverse() override;
};

}  // namespace tessera
