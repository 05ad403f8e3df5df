#include "tessera/actions/Speed.h"

#include "tessera/actions/ActionInterval.h"

namespace tessera {

Speed::~Speed() {
    if (_innerAction) _innerAction->release();
}

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* result = new Speed();
    if (!result->initWithAction(action, speed)) {
        delete result;
        return nullptr;
    }
    result->autorelease();
    return result;
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    setInnerAction(action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    if (action == _innerAction) return;
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

Speed* Speed::clone() {
    if (!_innerAction) {
        auto* empty = new Speed();
        empty->_speed = _speed;
        empty->autorelease();
        return empty;
    }
    return create(_innerAction->clone(), _speed);
}

Speed* Speed::reverse() {
    if (!_innerAction) return nullptr;
    return create(_innerAction->reverse(), _speed);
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
    if (_innerAction) _innerAction->step(dt * _speed);
}

}  // namespace tessera
