#pragma once
// Sine eases: a quarter (or half) cosine wave.
#include "tessera/actions/ActionEase.h"

namespace tessera {

// 1 - cos(t pi/2).
class EaseSineIn : public ActionEase {
public:
    // Null for a null action.
    static EaseSineIn* create(ActionInterval* action);
    void update(float time) override;
    EaseSineIn* clone() override;
    // An EaseSineOut around the inner reverse.
    ActionEase* reverse() override;
};

// sin(t pi/2).
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    void update(float time) override;
    EaseSineOut* clone() override;
    // An EaseSineIn around the inner reverse.
    ActionEase* reverse() override;
};

// -(cos(pi t) - 1) / 2.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    void update(float time) override;
    EaseSineInOut* clone() override;
    // An EaseSineInOut around the inner reverse.
    EaseSineInOut* reverse() override;
};

}  // namespace tessera
