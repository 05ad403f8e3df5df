/*
 * Chooses which implementation a new edit box gets. An installed maker is asked first; with none,
 * the box gets an in-memory object that keeps its text, placeholder and maximum length and ignores
 * the rest. The maker is shared by the whole process, so installing one affects the boxes made
 * afterwards and leaves existing ones as they are.
 */
#include "extensions/GUI/editbox/EditBoxImpl.h"

#include <string>

namespace tessera::extension {

namespace {

// The implementation without a platform text field: settings and text are kept, the keyboard
// never opens and the view never moves.
class EditBoxImplMemory final : public EditBoxImpl {
public:
    explicit EditBoxImplMemory(EditBox* editBox) : EditBoxImpl(editBox) {}

    bool initWithSize(const tessera::Size&) override { return true; }
    void setFont(const char*, int) override {}
    void setFontColor(const tessera::Color3B&) override {}
    void setPlaceholderFont(const char*, int) override {}
    void setPlaceholderFontColor(const tessera::Color3B&) override {}
    void setInputMode(int) override {}
    void setInputFlag(int) override {}
    void setMaxLength(int maxLength) override { _maxLength = maxLength; }
    int getMaxLength() override { return _maxLength; }
    void setReturnType(int) override {}
    bool isEditing() override { return false; }
    // Null is stored as empty text, so getText has a valid string to point into; that pointer
    // holds until the next setText.
    void setText(const char* text) override { _text = text ? text : ""; }
    const char* getText() override { return _text.c_str(); }
    void setPlaceHolder(const char* text) override { _placeholder = text ? text : ""; }
    void doAnimationWhenKeyboardMove(float, float) override {}
    void openKeyboard() override {}
    void closeKeyboard() override {}
    void setPosition(const tessera::Point&) override {}
    void setVisible(bool) override {}
    void setContentSize(const tessera::Size&) override {}
    void setAnchorPoint(const tessera::Point&) override {}
    void visit() override {}
    void onEnter() override {}

private:
    std::string _text;
    std::string _placeholder;
    int _maxLength = 0;
};

// A function-local static is built on first use, so a maker can be installed even during another
// file's static initialisation.
EditBoxImplMaker& editBoxImplMaker() {
    static EditBoxImplMaker maker;
    return maker;
}

}  // namespace

EditBoxImplMaker setEditBoxImplMaker(EditBoxImplMaker maker) {
    EditBoxImplMaker previous = std::move(editBoxImplMaker());
    editBoxImplMaker() = std::move(maker);
    return previous;
}

EditBoxImpl* createSystemEditBox(EditBox* editBox) {
    // An empty std::function tests false. The maker's result is returned as it is, and a null one
    // makes the box's initialisation fail.
    if (const EditBoxImplMaker& maker = editBoxImplMaker()) return maker(editBox);
    return new EditBoxImplMemory(editBox);
}

}  // namespace tessera::extension
