#pragma once
// Makes the target invisible.
#include "tessera/actions/ActionInstant.h"

namespace tessera {

class Hide : public ActionInstant {
public:
    Hide() = default;

    static Hide* create();

    void update(float time) override;
    ActionInstant* reverse() override;
    Hide* clone() override;
};

}  // namespace tessera
