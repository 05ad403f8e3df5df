#pragma once
// The edit box over the view tree's text field: while the player types, a text field of the
// box's size sits over the box in the GL view; while it is hidden, two labels inside the box show
// the text (bullets for a password) and the placeholder. The field reports editing, each change
// and the end of editing (then return) to the box's delegate, refuses text beyond the maximum
// length in UTF-16 units, and the GL view slides out of the keyboard's way while it edits.
#include <string>

#include "extensions/GUI/editbox/EditBoxImpl.h"
#include "os/values/Object.h"
#include "tessera/base/Retained.h"

namespace os::ui {
class TextField;
}

namespace tessera {
class LabelTTF;
}

namespace tessera::extension {

class EditBoxFieldController;

class EditBoxImplIOS : public EditBoxImpl {
public:
    explicit EditBoxImplIOS(EditBox* editBox);
    ~EditBoxImplIOS() override;

    bool initWithSize(const tessera::Size& size) override;
    void setFont(const char* fontName, int fontSize) override;
    void setFontColor(const tessera::Color3B& color) override;
    void setPlaceholderFont(const char* fontName, int fontSize) override;
    void setPlaceholderFontColor(const tessera::Color3B& color) override;
    void setInputMode(int inputMode) override;
    void setInputFlag(int inputFlag) override;
    void setMaxLength(int maxLength) override { _maxTextLength = maxLength; }
    int getMaxLength() override { return _maxTextLength; }
    void setReturnType(int returnType) override;
    bool isEditing() override;
    void setText(const char* text) override;
    const char* getText() override;
    void setPlaceHolder(const char* text) override;
    void doAnimationWhenKeyboardMove(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const tessera::Point& position) override;
    void setVisible(bool visible) override;
    void setContentSize(const tessera::Size& size) override;
    void setAnchorPoint(const tessera::Point& anchorPoint) override;
    void visit() override;
    void onEnter() override;

    virtual void refreshInactiveText();
    virtual void onEndEditing();

    // What the tests and the box's owner look at.
    os::ui::TextField* textField() const;
    tessera::LabelTTF* textLabel() const { return _label; }
    tessera::LabelTTF* placeholderLabel() const { return _labelPlaceHolder; }

private:
    friend class EditBoxFieldController;
    void setInactiveText(const char* text);
    void adjustTextFieldPosition();

    // Held as well as shown: a script may remove the box's children.
    tessera::Retained<tessera::LabelTTF> _label;
    tessera::Retained<tessera::LabelTTF> _labelPlaceHolder;
    tessera::Size _contentSize;
    tessera::Point _position;
    tessera::Point _anchorPoint{0.5f, 0.5f};
    os::Ref<EditBoxFieldController> _systemControl;
    int _maxTextLength = -1;
    bool _inRetinaMode = false;
    std::string _text;  // what getText last returned
};

// Installs the view tree's text field as every new edit box's implementation.
void useTextFieldEditBoxes();

}  // namespace tessera::extension
