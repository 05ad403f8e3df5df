#pragma once
// Runs an inner interval action faster or slower by a factor. Not a finite-time action, so it
// cannot be part of a sequence or spawn.
#include "tessera/actions/Action.h"
#include "tessera/base/Retained.h"

namespace tessera {

class ActionInterval;

class Speed : public Action {
public:
    Speed() = default;
    ~Speed() override;

    // Null when there is no inner action.
    static Speed* create(ActionInterval* action, float speed);

    Speed* clone() override;
    // Null when the inner action is missing or has no reverse.
    Speed* reverse() override;
    // Without an inner action the speed is done at once and does nothing.
    bool isDone() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    // False (nothing stored) for a null action.
    bool initWithAction(ActionInterval* action, float speed);
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

protected:
    float _speed = 0.0f;
    Retained<ActionInterval> _innerAction;
};

}  // namespace tessera
