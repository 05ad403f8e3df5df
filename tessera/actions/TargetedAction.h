#pragma once
// Runs a finite action on another node (the forced target) than the one it was run on; that one
// is only the key under which the action manager holds it.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class TargetedAction : public ActionInterval {
public:
    TargetedAction() = default;
    ~TargetedAction() override;

    // Null when there is no action.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    void update(float time) override;
    TargetedAction* clone() override;
    // Null when the action is missing or cannot be reversed.
    TargetedAction* reverse() override;
    void startWithTarget(Node* target) override;
    // Stops the part only; this action keeps its own target.
    void stop() override;

    // False (nothing stored) for a null action.
    bool initWithTarget(Node* target, FiniteTimeAction* action);
    Node* getForcedTarget() const { return _forcedTarget; }
    void setForcedTarget(Node* target);

protected:
    Retained<FiniteTimeAction> _action;
    Retained<Node> _forcedTarget;
};

}  // namespace tessera
