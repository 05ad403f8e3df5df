#pragma once
// The process-wide router of system-keyboard input: text and deletions go to the attached
// delegate, keyboard movements to every registered delegate. Main thread only.
#include <vector>

#include "tessera/input/IMEDelegate.h"

namespace tessera {

class IMERouter {
public:
    // Made on the first call and destroyed at exit; null from then on (for delegates that are
    // destroyed even later).
    static IMERouter* getInstance();

    void registerDelegate(IMEDelegate* delegate);
    void unregisterDelegate(IMEDelegate* delegate);
    bool attachDelegateToInput(IMEDelegate* delegate);
    bool detachDelegateFromInput(IMEDelegate* delegate);

    void routeInsertText(const char* text, int length);
    void routeDeleteBackward();
    void routeKeyboardWillShow(KeyboardMoveInfo& info);
    void routeKeyboardDidShow(KeyboardMoveInfo& info);
    void routeKeyboardWillHide(KeyboardMoveInfo& info);
    void routeKeyboardDidHide(KeyboardMoveInfo& info);

    IMEDelegate* getAttachedDelegate() const { return _attached; }
    const char* getContentText();
    bool isRegistered(const IMEDelegate* delegate) const;

private:
    IMERouter() = default;
    template <typename F>
    void forEachDelegate(F f);

    std::vector<IMEDelegate*> _delegates;  // in registration order
    IMEDelegate* _attached = nullptr;
};

}  // namespace tessera
