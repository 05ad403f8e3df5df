#pragma once
// The record of one keypad-delegate registration.
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class KeypadDelegate;

class KeypadHandler : public Object {
public:
    ~KeypadHandler() override;
    // Autoreleased; null when initWithDelegate fails.
    static KeypadHandler* create(KeypadDelegate* delegate);
    // Retains the delegate through its Object base.
    virtual bool initWithDelegate(KeypadDelegate* delegate);
    KeypadDelegate* getDelegate() const { return _delegate; }

protected:
    KeypadHandler() = default;

private:
    friend struct CreateAccess;
    KeypadDelegate* _delegate = nullptr;
    Retained<Object> _delegateObject;  // keeps a delegate that is an engine object alive
};

}  // namespace tessera
