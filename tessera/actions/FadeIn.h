#pragma once
// Raises the target's opacity from 0 to 255. Nodes without colour and opacity are left alone.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class FadeIn : public ActionInterval {
public:
    FadeIn() = default;

    static FadeIn* create(float duration);

    void update(float time) override;
    FadeIn* clone() override;
    // A FadeOut of the same duration.
    ActionInterval* reverse() override;
};

}  // namespace tessera
