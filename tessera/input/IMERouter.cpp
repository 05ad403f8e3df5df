/*
 * Connects text-input delegates to the single router. A delegate registers itself in its
 * constructor and unregisters in its destructor; the router holds bare pointers and owns none of
 * them. Attaching is a negotiation in which delegates may refuse, and text then goes to the
 * attached one alone, while keyboard movements go to all registered ones.
 */
#include "tessera/input/IMERouter.h"

#include <algorithm>

namespace tessera {

IMEDelegate::IMEDelegate() {
    // Only the pointer is stored here. No virtual method may be called on it yet, as the derived
    // part is not constructed.
    if (IMERouter* router = IMERouter::getInstance()) router->registerDelegate(this);
}

IMEDelegate::~IMEDelegate() {
    if (IMERouter* router = IMERouter::getInstance()) router->unregisterDelegate(this);
}

bool IMEDelegate::attachToTextInput() {
    IMERouter* router = IMERouter::getInstance();
    return router && router->attachDelegateToInput(this);
}

bool IMEDelegate::detachFromTextInput() {
    IMERouter* router = IMERouter::getInstance();
    return router && router->detachDelegateFromInput(this);
}

namespace {

// Set once the router has been destroyed at exit.
bool s_routerGone = false;

// Destroys the router at exit. Static objects are destroyed in the reverse order of their
// construction, and every delegate registers (and so makes the router) while it is constructed,
// so the router outlives every static delegate.
struct RouterAtExit {
    IMERouter* router;
    ~RouterAtExit() {
        // Set before the delete, so getInstance stops handing out the pointer before it dangles.
        s_routerGone = true;
        delete router;
    }
};

}  // namespace

IMERouter* IMERouter::getInstance() {
    if (s_routerGone) return nullptr;
    static RouterAtExit holder{new IMERouter()};
    return holder.router;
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
    // Cleared without didDetachFromTextInput: this runs from the base destructor, where the
    // derived override is already gone.
    if (_attached == delegate) _attached = nullptr;
    _delegates.erase(std::find(_delegates.begin(), _delegates.end(), delegate));
}

bool IMERouter::attachDelegateToInput(IMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) return false;
    if (_attached) {
        // Both sides are asked before anything changes, so a refusal by either leaves the old
        // delegate attached.
        if (!_attached->canDetachFromTextInput() || !delegate->canAttachToTextInput()) return false;
        IMEDelegate* old = _attached;
        // Cleared before the callback, so the old delegate finds nothing attached while it is
        // told.
        _attached = nullptr;
        old->didDetachFromTextInput();
    } else if (!delegate->canAttachToTextInput()) {
        return false;
    }
    // Set before the callback, so the delegate already counts as attached inside
    // didAttachToTextInput.
    _attached = delegate;
    delegate->didAttachToTextInput();
    return true;
}

bool IMERouter::detachDelegateFromInput(IMEDelegate* delegate) {
    // Only the attached delegate can detach, and it may refuse; in either case the result is false
    // and nothing changes.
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
    // The check skips a delegate destroyed by an earlier callback, whose pointer is still in the
    // copy. One registered during the loop is not told this time.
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
