#pragma once
// Shifts the target's colour by signed amounts per channel from its value at start; each channel
// stays within 0..255. Nodes without colour and opacity are left alone.
#include <cstdint>

#include "tessera/actions/ActionInterval.h"

namespace tessera {

class TintBy : public ActionInterval {
public:
    TintBy() = default;

    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintBy* clone() override;
    // The opposite shift.
    TintBy* reverse() override;

protected:
    int16_t _deltaR = 0;
    int16_t _deltaG = 0;
    int16_t _deltaB = 0;
    int16_t _fromR = 0;
    int16_t _fromG = 0;
    int16_t _fromB = 0;
};

}  // namespace tessera
