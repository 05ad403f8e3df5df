#pragma once
// An action with a duration: the kind that sequences, spawns and repeats are made of.
#include "tessera/actions/Action.h"

namespace tessera {

class FiniteTimeAction : public Action {
public:
    FiniteTimeAction() = default;

    FiniteTimeAction* clone() override = 0;
    FiniteTimeAction* reverse() override = 0;

    // Seconds. Setting it applies no rule (an interval action's zero rule runs at initialisation).
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    // The duration itself is Action's `_duration`.
};

}  // namespace tessera
