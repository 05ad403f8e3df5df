#pragma once
// Keeps the keypad (back and menu key) registrations. This platform has no such keys, so nothing
// dispatches to them.
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Array;
class KeypadDelegate;

class KeypadDispatcher : public Object {
public:
    KeypadDispatcher();
    ~KeypadDispatcher() override;

    void addDelegate(KeypadDelegate* delegate);
    // Removes the first handler of the delegate.
    void removeDelegate(KeypadDelegate* delegate);

    // The handlers in registration order.
    Array* getDelegates() const { return _delegates; }

private:
    Retained<Array> _delegates;
};

}  // namespace tessera
