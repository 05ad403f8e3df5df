#pragma once
// The receiver of system-keyboard text. A delegate is registered with the text-input router from
// construction to destruction; at most one delegate is attached to text input at a time.
#include "tessera/base/Rect.h"

namespace tessera {

// The keyboard's frames before and after its animation, in design coordinates with y growing
// upwards, and the animation's duration.
struct KeyboardMoveInfo {
    Rect begin;
    Rect end;
    float duration = 0;
};

class IMEDelegate {
public:
    virtual ~IMEDelegate();

    virtual bool attachToTextInput();
    virtual bool detachFromTextInput();

    virtual bool canAttachToTextInput() { return false; }
    virtual void didAttachToTextInput() {}
    virtual bool canDetachFromTextInput() { return false; }
    virtual void didDetachFromTextInput() {}
    // UTF-8 text, `length` in bytes.
    virtual void insertText(const char* text, int length) { (void)text, (void)length; }
    virtual void deleteBackward() {}
    virtual const char* getTextContent() { return nullptr; }

    virtual void keyboardWillShow(KeyboardMoveInfo& info) { (void)info; }
    virtual void keyboardDidShow(KeyboardMoveInfo& info) { (void)info; }
    virtual void keyboardWillHide(KeyboardMoveInfo& info) { (void)info; }
    virtual void keyboardDidHide(KeyboardMoveInfo& info) { (void)info; }

protected:
    IMEDelegate();
};

}  // namespace tessera
