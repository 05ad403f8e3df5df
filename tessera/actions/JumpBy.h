#pragma once
// Moves the target by a delta in a number of parabolic jumps of a given height. Stacks with other
// position actions as MoveBy does.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Point.h"

namespace tessera {

class JumpBy : public ActionInterval {
public:
    JumpBy() = default;

    // Returns the action even when the initialisation refuses a negative jump count (it then
    // jumps nowhere).
    static JumpBy* create(float duration, const Point& position, float height, int jumps);
    // False for a negative jump count, after the duration was set; delta, height and jumps stay 0.
    bool initWithDuration(float duration, const Point& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    JumpBy* clone() override;
    // The same jumps back by the opposite delta.
    JumpBy* reverse() override;

protected:
    Point _startPosition;
    Point _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Point _previousPosition;
};

}  // namespace tessera
