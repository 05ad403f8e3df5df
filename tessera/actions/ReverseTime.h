#pragma once
// Plays a copy of a finite action backwards over its duration (the given action itself is never
// run by it).
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class ReverseTime : public ActionInterval {
public:
    ReverseTime() = default;
    ~ReverseTime() override;

    // Runs a clone of `action`; null when there is none.
    static ReverseTime* create(FiniteTimeAction* action);

    void update(float time) override;
    ReverseTime* clone() override;
    // A forward copy of the part (an instant part gives an instant copy); null without a part.
    FiniteTimeAction* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;

    // Stores the action itself (retained); false for a null action.
    bool initWithAction(FiniteTimeAction* action);

protected:
    Retained<FiniteTimeAction> _other;
};

}  // namespace tessera
