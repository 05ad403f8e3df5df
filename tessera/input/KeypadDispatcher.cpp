/*
 * Wraps each delegate in a KeypadHandler and keeps the handlers in an array. Additions are not
 * checked for duplicates, so a delegate added twice has two records.
 */
#include "tessera/input/KeypadDispatcher.h"

#include "tessera/base/Array.h"
#include "tessera/input/KeypadHandler.h"

namespace tessera {

KeypadDispatcher::KeypadDispatcher() : _delegates(adoptRetained(new Array())) {}

KeypadDispatcher::~KeypadDispatcher() = default;

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (KeypadHandler* handler = KeypadHandler::create(delegate)) _delegates->addObject(handler);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    for (unsigned int i = 0; i < _delegates->count(); ++i) {
        auto* handler = static_cast<KeypadHandler*>(_delegates->getObjectAtIndex(i));
        if (handler->getDelegate() == delegate) {
            // Stops after one removal, so a delegate added twice stays registered once.
            _delegates->removeObjectAtIndex(i);
            return;
        }
    }
}

}  // namespace tessera
