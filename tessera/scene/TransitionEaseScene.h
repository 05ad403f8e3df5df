#pragma once
// Implemented by the eased transitions: wraps the transition's main action in its ease (or hands
// it back unchanged).
namespace tessera {

class ActionInterval;

class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

}  // namespace tessera
