/*
 * Gives an action its default behaviour: starting sets both targets, stopping clears only the
 * current one, and it reports itself done from the outset.
 */
#include "tessera/actions/Action.h"

#include "tessera/scene/Node.h"

namespace tessera {

Action::Action() = default;

Action::~Action() = default;

void Action::update(float) {}

bool Action::isDone() { return true; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::setTarget(Node* target) { _target = target; }

void Action::setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }

void Action::stop() { _target = nullptr; }

void Action::step(float) {}

}  // namespace tessera
