#pragma once
// Jumps the target to a position; the delta is taken anew from the node at every start, so in a
// repeat every cycle jumps to the same place.
#include "tessera/actions/JumpBy.h"

namespace tessera {

class JumpTo : public JumpBy {
public:
    JumpTo() = default;

    // Returns the action even when the initialisation refuses a negative jump count.
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    // False for a negative jump count; end position, height and jumps stay 0.
    bool initWithDuration(float duration, const Point& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    JumpTo* clone() override;
    // No reverse of an absolute jump: null.
    JumpTo* reverse() override;

protected:
    Point _endPosition;
};

}  // namespace tessera
