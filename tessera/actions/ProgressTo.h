#pragma once
// Drives a progress timer's percentage: ProgressTo from wherever the timer stands at start (a full
// timer starts again from 0, so a repeated ProgressTo to 100 sweeps every cycle), ProgressFromTo
// over a fixed range. On a node that is not a progress timer they do nothing.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class ProgressTo : public ActionInterval {
public:
    ProgressTo() = default;

    static ProgressTo* create(float duration, float percentage);
    bool initWithDuration(float duration, float percentage);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    ProgressTo* clone() override;
    // No reverse: null.
    ActionInterval* reverse() override;

    // Sets from + (to - from) * time on the target when it is a progress timer.
    static void applyPercentage(Node* target, float from, float to, float time);

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};

class ProgressFromTo : public ActionInterval {
public:
    ProgressFromTo() = default;

    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    void update(float time) override;
    ProgressFromTo* clone() override;
    // The same range backwards.
    ProgressFromTo* reverse() override;

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};

}  // namespace tessera
