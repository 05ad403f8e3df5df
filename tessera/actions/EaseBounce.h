#pragma once
// Bounce eases: the curve of a ball dropped on the end value, bouncing three times as it settles.
#include "tessera/actions/ActionEase.h"

namespace tessera {

class EaseBounce : public ActionEase {
public:
    EaseBounce() = default;

    EaseBounce* clone() override = 0;
    EaseBounce* reverse() override = 0;

    // The shared bounce curve: 0 at 0, 1 at 1.
    float bounceTime(float time);
};

class EaseBounceIn : public EaseBounce {
public:
    // Null for a null action.
    static EaseBounceIn* create(ActionInterval* action);
    void update(float time) override;
    EaseBounceIn* clone() override;
    // An EaseBounceOut around the inner reverse.
    EaseBounce* reverse() override;
};

class EaseBounceOut : public EaseBounce {
public:
    static EaseBounceOut* create(ActionInterval* action);
    void update(float time) override;
    EaseBounceOut* clone() override;
    // An EaseBounceIn around the inner reverse.
    EaseBounce* reverse() override;
};

class EaseBounceInOut : public EaseBounce {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    void update(float time) override;
    EaseBounceInOut* clone() override;
    // An EaseBounceInOut around the inner reverse.
    EaseBounceInOut* reverse() override;
};

}  // namespace tessera
