#pragma once
// Flips the target's visibility as it stands when the action fires.
#include "tessera/actions/ActionInstant.h"

namespace tessera {

class ToggleVisibility : public ActionInstant {
public:
    ToggleVisibility() = default;

    static ToggleVisibility* create();

    void update(float time) override;
    ActionInstant* reverse() override;
    ToggleVisibility* clone() override;
};

}  // namespace tessera
