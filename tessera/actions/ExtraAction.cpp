#include "tessera/actions/ExtraAction.h"

namespace tessera {

ExtraAction* ExtraAction::create() {
    auto* action = new ExtraAction();
    action->autorelease();
    return action;
}

void ExtraAction::update(float) {}

ExtraAction* ExtraAction::clone() { return create(); }

ExtraAction* ExtraAction::reverse() { return create(); }

void ExtraAction::step(float) {}

}  // namespace tessera
