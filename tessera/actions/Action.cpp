#include "tessera/actions/Action.h"

namespace tessera {

Action::Action() = default;

Action::~Action() = default;

void Action::update(float) {}

bool Action::isDone() { return true; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::step(float) {}

}  // namespace tessera
