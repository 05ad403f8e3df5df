/*
 * Wraps a finite action so that it plays on a fixed node, whichever node the wrapper itself is
 * started on. Start, update and stop are relayed to the wrapped action, and copies and reverses
 * keep the same fixed node.
 */
#include "tessera/actions/TargetedAction.h"

#include "tessera/scene/Node.h"
#include "tessera/base/Create.h"

namespace tessera {

TargetedAction::~TargetedAction() = default;

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return makeAutoreleased<TargetedAction>(&TargetedAction::initWithTarget, target, action);
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!action) return false;
    // Taking the wrapped action's duration lets update pass the normalised time through unchanged.
    initWithDuration(action->getDuration());
    setForcedTarget(target);
    _action = action;
    return true;
}

void TargetedAction::setForcedTarget(Node* target) {
    _forcedTarget = target;
}

TargetedAction* TargetedAction::clone() {
    if (!_action) {
        // A null action would make create fail, so the empty copy is built directly, keeping the
        // forced target.
        auto* empty = newAutoreleased<TargetedAction>();
        empty->setForcedTarget(_forcedTarget);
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
    // The argument goes to the base only; the wrapped action must start on the forced target.
    if (_action) _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    if (_action) _action->stop();
}

void TargetedAction::update(float t) {
    if (_action) _action->update(t);
}

}  // namespace tessera
