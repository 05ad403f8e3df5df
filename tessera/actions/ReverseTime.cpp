/*
 * Starts and stops the inner action as usual but mirrors its time, so it sees its end state first
 * and its start state last.
 */
#include "tessera/actions/ReverseTime.h"
#include "tessera/base/Create.h"

namespace tessera {

ReverseTime::~ReverseTime() = default;

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    // Checked here because clone is called on the action before initWithAction can turn down a
    // null.
    if (!action) return nullptr;
    return makeAutoreleased<ReverseTime>(&ReverseTime::initWithAction, action->clone());
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    _other = action;
    return true;
}

ReverseTime* ReverseTime::clone() {
    if (!_other) {
        return newAutoreleased<ReverseTime>();
    }
    // create makes the clone, so _other is passed as it is.
    return create(_other);
}

FiniteTimeAction* ReverseTime::reverse() {
    if (!_other) return nullptr;
    return _other->clone();
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_other) _other->startWithTarget(target);
}

void ReverseTime::stop() {
    if (_other) _other->stop();
    Action::stop();
}

void ReverseTime::update(float t) {
    // At t = 0.25 the inner action is put at 0.75.
    if (_other) _other->update(1.0f - t);
}

}  // namespace tessera
