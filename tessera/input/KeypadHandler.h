#pragma once
// The record of one keypad-delegate registration.
#include "tessera/base/Object.h"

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
    KeypadDelegate* _delegate = nullptr;
};

}  // namespace tessera
