/*
 * Plays an inner interval action at a changed rate by scaling each time delta before handing it
 * on; start, stop and the done test are forwarded to the inner action. The factor is read at every
 * step, so a change during a run affects only later steps.
 */
#include "tessera/actions/Speed.h"

#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Create.h"

namespace tessera {

Speed::~Speed() = default;

Speed* Speed::create(ActionInterval* action, float speed) {
    return makeAutoreleased<Speed>(&Speed::initWithAction, action, speed);
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    setInnerAction(action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    _innerAction = action;
}

Speed* Speed::clone() {
    if (!_innerAction) {
        // A null inner action would be refused by create, so the empty copy is built directly and
        // still carries the factor.
        auto* empty = newAutoreleased<Speed>();
        empty->_speed = _speed;
        return empty;
    }
    return create(_innerAction->clone(), _speed);
}

Speed* Speed::reverse() {
    if (!_innerAction) return nullptr;
    // A reverse that is not an ActionInterval casts to null, which initWithAction refuses.
    return create(dynamic_cast<ActionInterval*>(_innerAction->reverse()), _speed);
}

bool Speed::isDone() { return _innerAction ? _innerAction->isDone() : true; }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void Speed::stop() {
    if (_innerAction) _innerAction->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // With a factor of 2, a dt of 0.1 reaches the inner action as 0.2.
    if (_innerAction) _innerAction->step(dt * _speed);
}

}  // namespace tessera
