/*
 * Pairs a keypad delegate with a retained reference to its Object side.
 */
#include "tessera/input/KeypadHandler.h"

#include "tessera/input/KeypadDelegate.h"
#include "tessera/base/Create.h"

namespace tessera {

KeypadHandler::~KeypadHandler() = default;

KeypadHandler* KeypadHandler::create(KeypadDelegate* delegate) {
    return makeAutoreleased<KeypadHandler>(&KeypadHandler::initWithDelegate, delegate);
}

bool KeypadHandler::initWithDelegate(KeypadDelegate* delegate) {
    _delegate = delegate;
    // A run-time cross-cast: a delegate without an Object base gives null and is not retained.
    _delegateObject = dynamic_cast<Object*>(delegate);
    return true;
}

}  // namespace tessera
