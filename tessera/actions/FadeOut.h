#pragma once
// Lowers the target's opacity from 255 to 0. Nodes without colour and opacity are left alone.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class FadeOut : public ActionInterval {
public:
    FadeOut() = default;

    static FadeOut* create(float duration);

    void update(float time) override;
    FadeOut* clone() override;
    // A FadeIn of the same duration.
    ActionInterval* reverse() override;
};

}  // namespace tessera
