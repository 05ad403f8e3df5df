/*
 * Does nothing when updated or stepped, and having no state of its own, clones and reverses by
 * making a fresh action.
 */
#include "tessera/actions/ExtraAction.h"
#include "tessera/base/Create.h"

namespace tessera {

ExtraAction* ExtraAction::create() {
    return newAutoreleased<ExtraAction>();
}

void ExtraAction::update(float) {}

ExtraAction* ExtraAction::clone() { return create(); }

ExtraAction* ExtraAction::reverse() { return create(); }

void ExtraAction::step(float) {}

}  // namespace tessera
