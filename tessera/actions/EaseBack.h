#pragma once
// Back eases: overshoot below 0 at the start (In), above 1 at the end (Out), or both.
#include "tessera/actions/ActionEase.h"

namespace tessera {

// t^2 (2.70158 t - 1.70158).
class EaseBackIn : public ActionEase {
public:
    // Null for a null action.
    static EaseBackIn* create(ActionInterval* action);
    void update(float time) override;
    EaseBackIn* clone() override;
    // An EaseBackOut around the inner reverse.
    ActionEase* reverse() override;
};

// With s = t - 1: s^2 (2.70158 s + 1.70158) + 1.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    void update(float time) override;
    EaseBackOut* clone() override;
    // An EaseBackIn around the inner reverse.
    ActionEase* reverse() override;
};

// The two halves joined, with the overshoot times 1.525.
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    void update(float time) override;
    EaseBackInOut* clone() override;
    // An EaseBackInOut around the inner reverse.
    EaseBackInOut* reverse() override;
};

}  // namespace tessera
