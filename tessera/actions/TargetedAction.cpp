#include "tessera/actions/TargetedAction.h"

#include "tessera/scene/Node.h"

namespace tessera {

TargetedAction::~TargetedAction() {
    if (_forcedTarget) _forcedTarget->release();
    if (_action) _action->release();
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* targeted = new TargetedAction();
    if (!targeted->initWithTarget(target, action)) {
        delete targeted;
        return nullptr;
    }
    targeted->autorelease();
    return targeted;
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    setForcedTarget(target);
    if (action != _action) {
        action->retain();
        if (_action) _action->release();
        _action = action;
    }
    return true;
}

void TargetedAction::setForcedTarget(Node* target) {
    if (target == _forcedTarget) return;
    if (target) target->retain();
    if (_forcedTarget) _forcedTarget->release();
    _forcedTarget = target;
}

TargetedAction* TargetedAction::clone() {
    if (!_action) {
        auto* empty = new TargetedAction();
        empty->setForcedTarget(_forcedTarget);
        empty->autorelease();
        return empty;
    }
    return create(_forcedTarget, _action->clone());
}

TargetedAction* TargetedAction::reverse() {
    if (!_action) return nullptr;
    return create(_forcedTarget, _action->reverse());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_action) _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    if (_action) _action->stop();
}

void TargetedAction::update(float t) {
    if (_action) _action->update(t);
}

}  // namespace tessera
