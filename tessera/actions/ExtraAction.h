#pragma once
// The empty finite action of duration 0 that pads a one-action sequence or spawn.
#include "tessera/actions/FiniteTimeAction.h"

namespace tessera {

class ExtraAction : public FiniteTimeAction {
public:
    ExtraAction() = default;

    static ExtraAction* create();

    void update(float time) override;
    ExtraAction* clone() override;
    ExtraAction* reverse() override;
    void step(float dt) override;
};

}  // namespace tessera
