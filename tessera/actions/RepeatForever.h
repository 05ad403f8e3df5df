#pragma once
// Runs an interval action again and again, carrying each cycle's overshoot into the next. It
// never finishes by itself; it ends when it is removed from the action manager.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class RepeatForever : public ActionInterval {
public:
    RepeatForever() = default;
    ~RepeatForever() override;

    // Null when there is no action.
    static RepeatForever* create(ActionInterval* action);

    void update(float time) override;
    RepeatForever* clone() override;
    // Null when the action is missing or cannot be reversed.
    RepeatForever* reverse() override;
    // Never done, except that one without an action is done at once.
    bool isDone() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // False (nothing stored) for a null action.
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

protected:
    Retained<ActionInterval> _innerAction;
};

}  // namespace tessera
