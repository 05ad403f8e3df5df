#include "tessera/actions/ReverseTime.h"

namespace tessera {

ReverseTime::~ReverseTime() {
    if (_other) _other->release();
}

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* reverse = new ReverseTime();
    if (!reverse->initWithAction(action->clone())) {
        delete reverse;
        return nullptr;
    }
    reverse->autorelease();
    return reverse;
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    if (action != _other) {
        action->retain();
        if (_other) _other->release();
        _other = action;
    }
    return true;
}

ReverseTime* ReverseTime::clone() {
    if (!_other) {
        auto* empty = new ReverseTime();
        empty->autorelease();
        return empty;
    }
    return create(_other);
}

ActionInterval* ReverseTime::reverse() {
    if (!_other) return nullptr;
    return dynamic_cast<ActionInterval*>(_other->clone());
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
    if (_other) _other->update(1.0f - t);
}

}  // namespace tessera
