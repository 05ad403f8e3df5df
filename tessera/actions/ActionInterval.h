#pragma once
// An action that runs over its duration. Its clock turns each frame's dt into one update(t) with
// t from 0 to 1; the first frame after a start always applies update(0).
#include "tessera/actions/FiniteTimeAction.h"

namespace tessera {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval() = default;

    ActionInterval* clone() override = 0;
    // Every interval action narrows this to its own class, except ReverseTime: its reverse is its
    // part's forward copy, which may be an instant action.
    FiniteTimeAction* reverse() override = 0;
    bool isDone() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // A duration of 0 becomes FLT_EPSILON, so no interval action lasts 0 seconds; a negative
    // duration is kept.
    bool initWithDuration(float duration);
    float getElapsed() const { return _elapsed; }

    // The amplitude of the grid effects that have one; nothing here.
    void setAmplitudeRate(float amplitudeRate);
    float getAmplitudeRate() const;

    // The clock is Action's `_elapsed` and `_firstTick`.
};

}  // namespace tessera
