/*
 * Hands each frame's dt straight to the inner action's step, so the inner action keeps its own
 * clock and this one needs no duration. When the inner action is done, step restarts it on the
 * same target and passes on the time left over.
 */
#include "tessera/actions/RepeatForever.h"
#include "tessera/base/Create.h"

namespace tessera {

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAutoreleased<RepeatForever>(&RepeatForever::initWithAction, action);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    setInnerAction(action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) {
    // Only stores the action; one swapped in during a run is not started here.
    _innerAction = action;
}

// Empty because all the work is done in step.
void RepeatForever::update(float) {}

RepeatForever* RepeatForever::clone() {
    if (!_innerAction) {
        return newAutoreleased<RepeatForever>();
    }
    return create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() {
    if (!_innerAction) return nullptr;
    // Null also when the part reverses to an instant action: there is nothing to repeat forever.
    return create(dynamic_cast<ActionInterval*>(_innerAction->reverse()));
}

bool RepeatForever::isDone() { return !_innerAction; }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!_innerAction) return;
    _innerAction->step(dt);
    if (_innerAction->isDone()) {
        // Read before the restart, while the finished cycle's clock is still there: 2.3 elapsed of
        // a duration of 2 carries 0.3 into the next cycle. There is one restart per call.
        float overshoot = _innerAction->getElapsed() - _innerAction->getDuration();
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);  // the first tick: update(0)
        _innerAction->step(overshoot);
    }
}

}  // namespace tessera
