#pragma once
// An action that does its whole work in one update(1.0): done as soon as it has been stepped.
#include "tessera/actions/FiniteTimeAction.h"

namespace tessera {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() = default;

    ActionInstant* clone() override = 0;
    ActionInstant* reverse() override = 0;
    bool isDone() override;
    // update(1.0), whatever dt is.
    void step(float dt) override;
    void update(float time) override;
};

}  // namespace tessera
