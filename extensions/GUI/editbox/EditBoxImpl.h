#pragma once
// What an edit box needs of the platform: the native text field shown at the box's place, its
// font, colours, keyboard settings and text, the keyboard itself, and moving the game view out of
// the keyboard's way. The field reports to the box's delegate: editing began, each text change,
// editing ended followed by return.
#include <functional>

#include "tessera/base/Color.h"
#include "tessera/base/Point.h"
#include "tessera/base/Size.h"

namespace tessera::extension {

class EditBox;
class EditBoxDelegate;

class EditBoxImpl {
public:
    explicit EditBoxImpl(EditBox* editBox) : _editBox(editBox) {}
    virtual ~EditBoxImpl() = default;

    virtual bool initWithSize(const tessera::Size& size) = 0;
    virtual void setFont(const char* fontName, int fontSize) = 0;
    virtual void setFontColor(const tessera::Color3B& color) = 0;
    virtual void setPlaceholderFont(const char* fontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const tessera::Color3B& color) = 0;
    virtual void setInputMode(int inputMode) = 0;
    virtual void setInputFlag(int inputFlag) = 0;
    virtual void setMaxLength(int maxLength) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(int returnType) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* text) = 0;
    // Moves the game view up by `distance` design points over `duration` seconds; a negative
    // distance brings it back to where it was before the keyboard appeared.
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const tessera::Point& position) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const tessera::Size& size) = 0;
    virtual void setAnchorPoint(const tessera::Point& anchorPoint) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }
    EditBox* getEditBox() const { return _editBox; }

protected:
    EditBoxDelegate* _delegate = nullptr;  // not retained
    EditBox* _editBox;                     // the owner
};

// Makes the platform's implementation for a box. The platform layer installs its own maker; until
// one is installed, a box keeps its settings and text in memory and shows no field.
using EditBoxImplMaker = std::function<EditBoxImpl*(EditBox*)>;
// Returns the previous maker (empty for the in-memory one), so a test can put it back.
EditBoxImplMaker setEditBoxImplMaker(EditBoxImplMaker maker);
// A new implementation for the box, owned by the caller.
EditBoxImpl* createSystemEditBox(EditBox* editBox);

}  // namespace tessera::extension
