#pragma once
// Two finite actions one after the other; longer lists are nested pairs built from the left.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Array;

class Sequence : public ActionInterval {
public:
    Sequence() = default;
    ~Sequence() override;

    // Null when either part is missing.
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // The null-terminated list: (a, b, c) runs as ((a, b), c); one action is padded with an
    // ExtraAction; null when the first is null.
    static Sequence* create(FiniteTimeAction* first, ...) __attribute__((sentinel));
    // The same for an array of finite actions; null when it is empty or holds anything else.
    static Sequence* create(Array* actions);

    void update(float time) override;
    Sequence* clone() override;
    // Null when a part is missing or cannot be reversed.
    Sequence* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;

    // False (nothing stored) when either part is null.
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    FiniteTimeAction* getFirstAction() const { return _actions[0]; }
    FiniteTimeAction* getSecondAction() const { return _actions[1]; }

protected:
    Retained<FiniteTimeAction> _actions[2];
    float _split = 0.0f;
    int _last = -1;
};

}  // namespace tessera
