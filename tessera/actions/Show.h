#pragma once
// Makes the target visible.
#include "tessera/actions/ActionInstant.h"

namespace tessera {

class Show : public ActionInstant {
public:
    Show() = default;

    static Show* create();

    void update(float time) override;
    ActionInstant* reverse() override;
    Show* clone() override;
};

}  // namespace tessera
