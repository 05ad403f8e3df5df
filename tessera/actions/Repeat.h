#pragma once
// Runs a finite action a number of times, one repetition after the other.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Repeat : public ActionInterval {
public:
    Repeat() = default;
    ~Repeat() override;

    // Null when there is no action.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void update(float time) override;
    Repeat* clone() override;
    // Null when the action is missing or cannot be reversed.
    Repeat* reverse() override;
    bool isDone() override;
    void startWithTarget(Node* target) override;
    void stop() override;

    // False (nothing stored) for a null action. The action runs exactly `times` times, instant
    // actions included.
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* getInnerAction() const { return _innerAction; }
    // Duration, count and the instant flag stay as they are.
    void setInnerAction(FiniteTimeAction* action);

protected:
    unsigned int _times = 0;
    unsigned int _total = 0;
    float _nextDt = 0.0f;
    bool _actionInstant = false;
    Retained<FiniteTimeAction> _innerAction;
};

}  // namespace tessera
