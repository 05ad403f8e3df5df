#pragma once
// Holds the key press and release callbacks. No hardware keyboard feeds the engine on this
// platform, so nothing calls them.
#include <functional>

#include "tessera/base/Object.h"

namespace tessera {

class KeyboardDispatcher : public Object {
public:
    using KeyCallback = std::function<void(int keyCode)>;

    void setKeyPressDelegate(const KeyCallback& callback) { _keyPressDelegate = callback; }
    void setKeyReleaseDelegate(const KeyCallback& callback) { _keyReleaseDelegate = callback; }
    const KeyCallback& getKeyPressDelegate() const { return _keyPressDelegate; }
    const KeyCallback& getKeyReleaseDelegate() const { return _keyReleaseDelegate; }

private:
    KeyCallback _keyPressDelegate;
    KeyCallback _keyReleaseDelegate;
};

}  // namespace tessera
