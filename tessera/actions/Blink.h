#pragma once
// Blinks the target a number of times: in each of `times` equal slices it is hidden in the first
// half and shown in the second. A normal end puts back the visibility it had at start.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class Blink : public ActionInterval {
public:
    Blink() = default;

    // Returns the action even when the initialisation refuses a negative count (it then keeps the
    // node hidden for the whole duration).
    static Blink* create(float duration, int blinks);
    // False for a negative count, which leaves the count 0.
    bool initWithDuration(float duration, int blinks);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    // Restores the visibility from the start.
    void stop() override;
    Blink* clone() override;
    // The same blinking.
    Blink* reverse() override;

protected:
    int _times = 0;
    bool _originalState = false;
};

}  // namespace tessera
