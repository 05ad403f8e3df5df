#pragma once
// Elastic eases: a decaying sine wave of a given period (0.3 unless given) that swings past the
// ends; exactly 0 at t = 0 and 1 at t = 1.
#include "tessera/actions/ActionEase.h"

namespace tessera {

class EaseElastic : public ActionEase {
public:
    EaseElastic() = default;

    EaseElastic* clone() override = 0;
    EaseElastic* reverse() override = 0;

    // False (nothing stored) for a null action.
    bool initWithAction(ActionInterval* action, float period = 0.3f);
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

protected:
    float _period = 0.0f;
};

class EaseElasticIn : public EaseElastic {
public:
    // Null for a null action.
    static EaseElasticIn* create(ActionInterval* action);
    static EaseElasticIn* create(ActionInterval* action, float period);
    void update(float time) override;
    EaseElasticIn* clone() override;
    // An EaseElasticOut of the same period around the inner reverse.
    EaseElastic* reverse() override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action);
    static EaseElasticOut* create(ActionInterval* action, float period);
    void update(float time) override;
    EaseElasticOut* clone() override;
    // An EaseElasticIn of the same period around the inner reverse.
    EaseElastic* reverse() override;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action);
    static EaseElasticInOut* create(ActionInterval* action, float period);
    // A period of 0 is taken (and kept) as 0.45 on the first update away from the ends.
    void update(float time) override;
    EaseElasticInOut* clone() override;
    // An EaseElasticInOut of the same period around the inner reverse.
    EaseElasticInOut* reverse() override;
};

}  // namespace tessera
