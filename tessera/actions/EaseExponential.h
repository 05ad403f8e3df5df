#pragma once
// Exponential eases (powers of two): EaseExponentialIn ends at 0.999, not 1.
#include "tessera/actions/ActionEase.h"

namespace tessera {

// 0 at 0, else 2^(10 (t - 1)) - 0.001.
class EaseExponentialIn : public ActionEase {
public:
    // Null for a null action.
    static EaseExponentialIn* create(ActionInterval* action);
    void update(float time) override;
    EaseExponentialIn* clone() override;
    // An EaseExponentialOut around the inner reverse.
    ActionEase* reverse() override;
};

// 1 at 1, else 1 - 2^(-10 t).
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    void update(float time) override;
    EaseExponentialOut* clone() override;
    // An EaseExponentialIn around the inner reverse.
    ActionEase* reverse() override;
};

// The two halves joined, without a special case at the ends.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    void update(float time) override;
    EaseExponentialInOut* clone() override;
    // An EaseExponentialInOut around the inner reverse.
    EaseExponentialInOut* reverse() override;
};

}  // namespace tessera
