#pragma once
// Two finite actions at the same time; the shorter one is padded with a delay so both see the
// same normalised time. Longer lists are nested pairs built from the left.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Array;

class Spawn : public ActionInterval {
public:
    Spawn() = default;
    ~Spawn() override;

    // Null when either part is missing.
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // Same list rules as Sequence::create.
    static Spawn* create(FiniteTimeAction* first, ...) __attribute__((sentinel));
    static Spawn* create(Array* actions);

    void update(float time) override;
    Spawn* clone() override;
    // Null when a part is missing or cannot be reversed.
    Spawn* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;

    // False (nothing stored) when either part is null.
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    FiniteTimeAction* getFirstAction() const { return _one; }
    FiniteTimeAction* getSecondAction() const { return _two; }

protected:
    Retained<FiniteTimeAction> _one;
    Retained<FiniteTimeAction> _two;
};

}  // namespace tessera
