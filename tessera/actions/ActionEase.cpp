/*
 * Keeps the inner action bound together with its ease: it starts after the ease and stops before
 * it.
 */
#include "tessera/actions/ActionEase.h"

namespace tessera {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    if (!ActionInterval::initWithDuration(action->getDuration())) return false;
    // Set last, so a failed call keeps the earlier inner action.
    _inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) { updateInner(time); }

}  // namespace tessera
