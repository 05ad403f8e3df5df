#pragma once
// Receiver of the back and menu keys. Implementing objects are also Objects.
namespace tessera {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace tessera
