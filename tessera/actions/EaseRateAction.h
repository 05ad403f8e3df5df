#pragma once
// The eases shaped by a power: EaseIn (t^rate), EaseOut (t^(1/rate)) and EaseInOut (both halves).
#include "tessera/actions/ActionEase.h"

namespace tessera {

class EaseRateAction : public ActionEase {
public:
    EaseRateAction() = default;

    EaseRateAction* clone() override = 0;
    EaseRateAction* reverse() override = 0;

    // False (nothing stored) for a null action.
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

protected:
    float _rate = 0.0f;
};

class EaseIn : public EaseRateAction {
public:
    // Null for a null action.
    static EaseIn* create(ActionInterval* action, float rate);
    void update(float time) override;
    EaseIn* clone() override;
    // An EaseIn at 1/rate around the inner reverse.
    EaseIn* reverse() override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    void update(float time) override;
    EaseOut* clone() override;
    // An EaseOut at 1/rate around the inner reverse.
    EaseOut* reverse() override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    void update(float time) override;
    EaseInOut* clone() override;
    // An EaseInOut at the same rate around the inner reverse.
    EaseInOut* reverse() override;
};

}  // namespace tessera
