#pragma once
// Wraps an interval action and plays it with its time remapped through a curve: the ease runs on
// the node with the inner action's duration and hands the inner action the eased time on every
// tick. An ease made by its plain constructor has no inner action until it is initialised; until
// then it binds to its target (so the action manager can file it) but changes nothing, and clone
// and reverse give null.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Retained.h"

namespace tessera {

class ActionEase : public ActionInterval {
public:
    ActionEase() = default;

    ActionEase* clone() override = 0;
    ActionEase* reverse() override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Hands the time on unchanged; the curves override it.
    void update(float time) override;

    // False (nothing stored) for a null action. A second call replaces (and releases) the first
    // inner action.
    bool initWithAction(ActionInterval* action);
    virtual ActionInterval* getInnerAction() { return _inner; }

protected:
    // The inner action's update at the eased time; nothing without an inner action.
    void updateInner(float easedTime) {
        if (_inner) _inner->update(easedTime);
    }

    Retained<ActionInterval> _inner;
};

// A new ease of class Ease (with its extra parameter, if any) around the inner action's clone or
// reverse: null when the ease has no inner action or the inner action has no reverse.
template <class Ease, class... Params>
Ease* easeAroundClone(ActionInterval* inner, Params... params) {
    return inner ? Ease::create(inner->clone(), params...) : nullptr;
}
template <class Ease, class... Params>
Ease* easeAroundReverse(ActionInterval* inner, Params... params) {
    // An inner ReverseTime over an instant reverses to that instant: no interval to ease.
    return inner ? Ease::create(dynamic_cast<ActionInterval*>(inner->reverse()), params...) : nullptr;
}

}  // namespace tessera
