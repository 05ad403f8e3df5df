#pragma once
// Takes the target's opacity from its value at start to a given one. Nodes without colour and
// opacity are left alone.
#include <cstdint>

#include "tessera/actions/ActionInterval.h"

namespace tessera {

class FadeTo : public ActionInterval {
public:
    FadeTo() = default;

    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo* clone() override;
    // No reverse of an absolute fade: null.
    FadeTo* reverse() override;

protected:
    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
};

}  // namespace tessera
