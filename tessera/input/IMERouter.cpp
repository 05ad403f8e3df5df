#include "tessera/input/IMERouter.h"

#include <algorithm>

namespace tessera {

IMEDelegate::IMEDelegate() { IMERouter::getInstance()->registerDelegate(this); }

IMEDelegate::~IMEDelegate() { IMERouter::getInstance()->unregisterDelegate(this); }

bool IMEDelegate::attachToTextInput() { return IMERouter::getInstance()->attachDelegateToInput(this); }

bool IMEDelegate::detachFromTextInput() { return IMERouter::getInstance()->detachDelegateFromInput(this); }

IMERouter* IMERouter::getInstance() {
    // Lives until exit, after every delegate that might unregister from a static destructor.
    static IMERouter* router = new IMERouter();
    return router;
}

bool IMERouter::isRegistered(const IMEDelegate* delegate) const {
    return std::find(_delegates.begin(), _delegates.end(), delegate) != _delegates.end();
}

void IMERouter::registerDelegate(IMEDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    _delegates.push_back(delegate);
}

void IMERouter::unregisterDelegate(IMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) return;
    if (_attached == delegate) _attached = nullptr;
    _delegates.erase(std::find(_delegates.begin(), _delegates.end(), delegate));
}

bool IMERouter::attachDelegateToInput(IMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) return false;
    if (_attached) {
        if (!_attached->canDetachFromTextInput() || !delegate->canAttachToTextInput()) return false;
        IMEDelegate* old = _attached;
        _attached = nullptr;
        old->didDetachFromTextInput();
    } else if (!delegate->canAttachToTextInput()) {
        return false;
    }
    _attached = delegate;
    delegate->didAttachToTextInput();
    return true;
}

bool IMERouter::detachDelegateFromInput(IMEDelegate* delegate) {
    if (!delegate || delegate != _attached || !delegate->canDetachFromTextInput()) return false;
    _attached = nullptr;
    delegate->didDetachFromTextInput();
    return true;
}

void IMERouter::routeInsertText(const char* text, int length) {
    if (!text || length <= 0 || !_attached) return;
    _attached->insertText(text, length);
}

void IMERouter::routeDeleteBackward() {
    if (_attached) _attached->deleteBackward();
}

const char* IMERouter::getContentText() { return _attached ? _attached->getTextContent() : nullptr; }

template <typename F>
void IMERouter::forEachDelegate(F f) {
    // A copy: a delegate may register or unregister others while it is told.
    std::vector<IMEDelegate*> delegates = _delegates;
    for (IMEDelegate* d : delegates)
        if (isRegistered(d)) f(d);
}

void IMERouter::routeKeyboardWillShow(KeyboardMoveInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardWillShow(info); });
}

void IMERouter::routeKeyboardDidShow(KeyboardMoveInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardDidShow(info); });
}

void IMERouter::routeKeyboardWillHide(KeyboardMoveInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardWillHide(info); });
}

void IMERouter::routeKeyboardDidHide(KeyboardMoveInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardDidHide(info); });
}

}  // namespace tessera
