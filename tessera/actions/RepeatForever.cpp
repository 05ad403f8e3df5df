#include "tessera/actions/RepeatForever.h"

namespace tessera {

RepeatForever::~RepeatForever() {
    if (_innerAction) _innerAction->release();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    if (!repeat->initWithAction(action)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    setInnerAction(action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) {
    if (action == _innerAction) return;
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

void RepeatForever::update(float) {}

RepeatForever* RepeatForever::clone() {
    if (!_innerAction) {
        auto* empty = new RepeatForever();
        empty->autorelease();
        return empty;
    }
    return create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() {
    if (!_innerAction) return nullptr;
    return create(_innerAction->reverse());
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
        float overshoot = _innerAction->getElapsed() - _innerAction->getDuration();
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);  // the first tick: update(0)
        _innerAction->step(overshoot);
    }
}

}  // namespace tessera
