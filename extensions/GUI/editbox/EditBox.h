#pragma once
// A single text-entry box in the scene: a button with a nine-slice background that, when tapped,
// opens the platform's text field at the box's place and the keyboard. Every box hears the
// keyboard's movements and asks for the game view to be moved up when the keyboard would cover it.
#include <memory>
#include <string>

#include "extensions/GUI/control/ControlButton.h"
#include "extensions/GUI/editbox/EditBoxImpl.h"
#include "tessera/input/IMEDelegate.h"

namespace tessera::extension {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) { (void)editBox, (void)text; }
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public ControlButton, public tessera::IMEDelegate {
public:
    enum class InputMode : int {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6,
    };
    enum class InputFlag : int {
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4,
    };
    enum class KeyboardReturnType : int { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4 };

    // The margin kept between the keyboard and the box, in design points.
    static constexpr float kKeyboardMargin = 4;

    EditBox() = default;
    ~EditBox() override;

    // A null pressed or disabled background leaves that state with the normal one. Null when
    // initialisation fails.
    static EditBox* create(const tessera::Size& size, Scale9Sprite* normalBackground,
                           Scale9Sprite* pressedBackground = nullptr, Scale9Sprite* disabledBackground = nullptr);
    bool initWithSizeAndBackgroundSprite(const tessera::Size& size, Scale9Sprite* background);

    void setDelegate(EditBoxDelegate* delegate);
    EditBoxDelegate* getDelegate() const { return _delegate; }
    EditBoxImpl* getImpl() const { return _impl.get(); }

    // A null text is ignored; getText never gives null.
    void setText(const char* text);
    const char* getText();
    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const tessera::Color3B& color);
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const tessera::Color3B& color);
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return _placeHolder.c_str(); }
    void setInputMode(InputMode inputMode);
    void setInputFlag(InputFlag inputFlag);
    void setReturnType(KeyboardReturnType returnType);
    // The last value given (0 before any); the field is unlimited until then.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }
    // How far the view was last asked to move for the keyboard, in design points.
    float getAdjustHeight() const { return _adjustHeight; }

    void setPosition(const tessera::Point& position) override;
    using ControlButton::setPosition;
    void setVisible(bool visible) override;
    void setContentSize(const tessera::Size& size) override;
    void setAnchorPoint(const tessera::Point& anchorPoint) override;
    void visit() override;
    void onEnter() override;
    void onExit() override;

    void keyboardWillShow(tessera::KeyboardMoveInfo& info) override;
    void keyboardDidShow(tessera::KeyboardMoveInfo&) override {}
    void keyboardWillHide(tessera::KeyboardMoveInfo& info) override;
    void keyboardDidHide(tessera::KeyboardMoveInfo&) override {}

    // The action of a tap that ends inside: opens the keyboard.
    void touchDownAction(tessera::Object* sender, int controlEvent);

protected:
    std::unique_ptr<EditBoxImpl> _impl;
    EditBoxDelegate* _delegate = nullptr;  // not retained
    InputMode _editBoxInputMode = InputMode::SINGLE_LINE;
    InputFlag _editBoxInputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    std::string _text;
    std::string _placeHolder;
    std::string _fontName;
    std::string _placeholderFontName;
    int _fontSize = -1;
    int _placeholderFontSize = -1;
    int _maxLength = 0;
    float _adjustHeight = 0;
};

}  // namespace tessera::extension
