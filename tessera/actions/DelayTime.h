#pragma once
// Does nothing for its duration.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class DelayTime : public ActionInterval {
public:
    DelayTime() = default;

    // 0 seconds becomes FLT_EPSILON.
    static DelayTime* create(float duration);

    void update(float time) override;
    DelayTime* clone() override;
    DelayTime* reverse() override;
};

}  // namespace tessera
