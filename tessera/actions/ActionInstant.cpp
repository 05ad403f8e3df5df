/*
 * Finishes in a single step, which calls update with time 1.
 */
#include "tessera/actions/ActionInstant.h"

namespace tessera {

bool ActionInstant::isDone() { return true; }

void ActionInstant::step(float) { update(1.0f); }

void ActionInstant::update(float) {}

}  // namespace tessera
