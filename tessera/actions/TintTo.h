#pragma once
// Takes the target's colour from its value at start to a given one. Nodes without colour and
// opacity are left alone.
#include <cstdint>

#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Color.h"

namespace tessera {

class TintTo : public ActionInterval {
public:
    TintTo() = default;

    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintTo* clone() override;
    // No reverse of an absolute tint: null.
    TintTo* reverse() override;

protected:
    Color3B _to;
    Color3B _from;
};

}  // namespace tessera
