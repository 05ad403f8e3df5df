/*
 * Pairs an unretained target with a member-function action and, when invoked, passes it the sender
 * and the event value stored at creation.
 */
#include "extensions/GUI/control/Invocation.h"

#include "tessera/base/Create.h"

namespace tessera::extension {

Invocation* Invocation::create(tessera::Object* target, SEL_ControlHandler action, int controlEvent) {
    return tessera::newAutoreleased<Invocation>(target, action, controlEvent);
}

void Invocation::invoke(tessera::Object* sender) {
    if (_target && _action) (_target->*_action)(sender, _controlEvent);
}

}  // namespace tessera::extension
