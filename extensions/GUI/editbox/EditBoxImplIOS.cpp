/*
 * Puts a native text field over the GL view and makes it act as an edit box. The field holds the
 * text and is shown only for editing; otherwise one of two labels in the scene, text or
 * placeholder, stands in for it. Opening the keyboard hides the labels and shows the field, and
 * the end of editing swaps them back. The field's events pass through the controller to the box's
 * delegate, while the box's keyboard moves pass through it to the GL view. Boxes get this
 * implementation only if useTextFieldEditBoxes ran before they were made.
 */
#include "extensions/GUI/editbox/EditBoxImplIOS.h"

#include "extensions/GUI/editbox/EditBox.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/TextField.h"
#include "os/values/Utf16.h"
#include "tessera/base/AffineTransform.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/EGLView.h"

namespace tessera::extension {

namespace {

constexpr float kTextInset = 5;         // the field's text inset and the labels' left margin
constexpr int kLabelZOrder = 9999;      // the labels over the box's own children
const Color3B kPlaceholderGrey{166, 166, 166};

CCEAGLView* glView() { return CCEAGLView::sharedEGLView(); }

float scaleX() { return EGLView::getInstance()->getScaleX(); }
float scaleY() { return EGLView::getInstance()->getScaleY(); }

// The field with its text kept 5 points (in design units on the screen) off every edge.
class CustomTextField final : public os::ui::TextField {
public:
    using os::ui::TextField::TextField;
    os::ui::Rect textRectForBounds(const os::ui::Rect& bounds) const override {
        CCEAGLView* view = glView();
        // The design inset is scaled to the screen and then divided by the view's scale factor,
        // since the field is laid out in the view's units: with a horizontal scale of 3 and a
        // factor of 2 it is 5 * 3 / 2 = 7.5. Without a view the factor counts as 1.
        double inset = kTextInset * scaleX() / (view ? view->contentScaleFactor() : 1.0f);
        return bounds.insetBy(inset, inset);
    }
    // The same rectangle as for resting text, so the text keeps its place when editing begins.
    os::ui::Rect editingRectForBounds(const os::ui::Rect& bounds) const override { return textRectForBounds(bounds); }
};

}  // namespace

// The field's controller and delegate: opens and closes the keyboard over the GL view and turns
// the field's reports into the edit box's.
class EditBoxFieldController final : public os::Object, public os::ui::TextFieldDelegate {
public:
    EditBoxFieldController(const os::ui::Rect& frame, EditBoxImplIOS* editBox) : _editBox(editBox) {
        _textField = os::make<CustomTextField>(frame);
        _textField->setTextColor(os::ui::Color::rgba(1, 1, 1));
        // Two thirds of the field's height: a field 30 high gets a 20 point font. initWithSize
        // later replaces it through setFont.
        _textField->setFont(os::ui::Font::system(frame.size.height * 2 / 3));
        _textField->setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
        // With no background and no border, the box's own nine-slice sprite shows behind the text.
        _textField->setBackgroundColor(std::nullopt);
        _textField->setBorderStyle(os::ui::TextBorderStyle::None);
        _textField->setDelegate(this);
        _textField->setHidden(true);
        _textField->setReturnKeyType(9);
        _textField->setKeyboardType(0);
        _textField->addTarget(this, [this](os::ui::Control*, unsigned) { textChanged(); },
                              os::ui::kControlEventEditingChanged);
    }
    ~EditBoxFieldController() override {
        _textField->resignFirstResponder();
        removeFromGLView();
    }

    os::ui::TextField* textField() const { return _textField.get(); }
    bool isEditState() const { return _editState; }

    // Keeps the size, as setContentSize keeps the origin, so the two can be called in either
    // order.
    void setPosition(const os::ui::Point& p) {
        os::ui::Rect f = _textField->frame();
        _textField->setFrame(os::ui::Rect(p.x, p.y, f.size.width, f.size.height));
    }
    void setContentSize(const os::ui::Size& s) {
        os::ui::Rect f = _textField->frame();
        _textField->setFrame(os::ui::Rect(f.origin.x, f.origin.y, s.width, s.height));
    }

    // The field joins both the native view and the GL view's own list of subviews;
    // removeFromGLView has to undo both.
    void openKeyboard() {
        if (CCEAGLView* view = glView()) {
            view->uiView()->addSubview(os::Ref<os::ui::View>(_textField.get()));
            view->addSubview(_textField.get());
        }
        _textField->becomeFirstResponder();
    }
    void closeKeyboard() {
        _textField->resignFirstResponder();
        removeFromGLView();
    }
    void doAnimationWhenKeyboardMove(float duration, float distance) {
        if (CCEAGLView* view = glView()) view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
    }

    // ---- the field's delegate ----
    bool textFieldShouldBeginEditing(os::ui::TextField*) override {
        // Set before the keyboard's show notification is handled, because
        // doAnimationWhenKeyboardMove drops an upward move for a box that is not editing.
        _editState = true;
        if (CCEAGLView* view = glView(); view && view->isKeyboardShown()) {
            // The keyboard is up already: its show notification again, after this turn, lets the
            // newly edited box work out its own move.
            os::Weak<os::Object> self(this);
            // The weak handle covers a controller destroyed before the next turn of the run loop;
            // the call then does nothing.
            os::RunLoop::main().after(0, [self] {
                if (self.lock())
                    if (CCEAGLView* v = glView()) v->doAnimationWhenAnotherEditBeClicked();
            });
        }
        if (EditBoxDelegate* d = _editBox->getDelegate()) d->editBoxEditingDidBegin(_editBox->getEditBox());
        return true;
    }
    bool textFieldShouldEndEditing(os::ui::TextField*) override {
        // A box closed from its own end callbacks (its removal closes the keyboard) ends once.
        if (_ending) return true;
        _ending = true;
        // The delegate may remove the box ("close the dialog on return"): it, its implementation
        // and this controller stay until the autorelease pool drains after the callbacks.
        EditBox* box = _editBox->getEditBox();
        box->retain();
        box->autorelease();
        _editState = false;
        _editBox->refreshInactiveText();
        if (EditBoxDelegate* d = _editBox->getDelegate()) {
            d->editBoxEditingDidEnd(box);
            // The delegate is read again because the callback just made may have cleared or
            // replaced it.
            if (EditBoxDelegate* still = _editBox->getDelegate()) still->editBoxReturn(box);
        }
        // Runs after the callbacks, so text they set in the field is what the labels then show.
        _editBox->onEndEditing();
        _ending = false;
        return true;
    }
    bool textFieldShouldReturn(os::ui::TextField* field) override {
        // Resigning leads to textFieldShouldEndEditing, which sends editBoxReturn. The delegate
        // therefore hears a return however the edit ended, not just after the return key.
        field->resignFirstResponder();
        return false;
    }
    bool textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range,
                                         const std::string& replacement) override {
        int max = _editBox->getMaxLength();
        if (max < 0) return true;
        // Lengths are in UTF-16 units, so a character outside the basic plane counts as two. With
        // a limit of 5, replacing 2 units of "hello" by 3 gives 5 - 2 + 3 = 6 and is refused. A
        // negative limit means none, while 0 refuses any change that leaves text. The range must
        // lie within the text, as the subtraction is unsigned.
        std::size_t after = os::utf16Length(field->text()) - range.length + os::utf16Length(replacement);
        return after <= static_cast<std::size_t>(max);
    }

private:
    void textChanged() {
        // Sends the text from getText, not the field's raw text, so the delegate sees no
        // attachment characters.
        if (EditBoxDelegate* d = _editBox->getDelegate()) d->editBoxTextChanged(_editBox->getEditBox(), _editBox->getText());
    }
    void removeFromGLView() {
        if (CCEAGLView* view = glView()) view->removeSubview(_textField.get());
        _textField->removeFromSuperview();
    }

    EditBoxImplIOS* _editBox;  // not retained: it owns this controller
    os::Ref<os::ui::TextField> _textField;
    bool _editState = false;
    bool _ending = false;
};

EditBoxImplIOS::EditBoxImplIOS(EditBox* editBox) : EditBoxImpl(editBox) {
    CCEAGLView* view = glView();
    // Read once, at construction, and used for every later conversion from design to field units;
    // without a GL view it stays false.
    _inRetinaMode = view && view->contentScaleFactor() == 2.0f;
}

EditBoxImplIOS::~EditBoxImplIOS() = default;

// Null until initWithSize has made the controller. The setters use the result unchecked, so they
// may be called only after that.
os::ui::TextField* EditBoxImplIOS::textField() const { return _systemControl ? _systemControl->textField() : nullptr; }

bool EditBoxImplIOS::initWithSize(const tessera::Size& size) {
    float divisor = _inRetinaMode ? 2.0f : 1.0f;
    // Design size to field units: a width of 200 at scale 1.5 gives 300, and 150 in retina mode.
    os::ui::Rect frame(0, 0, size.width * scaleX() / divisor, size.height * scaleY() / divisor);
    // Made before the rest, because the calls further down reach the field through it.
    _systemControl = os::make<EditBoxFieldController>(frame, this);
    if (!_systemControl) return false;
    _label = LabelTTF::create("", "", 0);
    _label->setAnchorPoint(Point(0, 0.5f));
    _label->setColor(Color3B::WHITE);
    // The text starts empty, so the placeholder label is the one shown.
    _label->setVisible(false);
    _editBox->addChild(_label, kLabelZOrder);
    _labelPlaceHolder = LabelTTF::create("", "", 0);
    _labelPlaceHolder->setAnchorPoint(Point(0, 0.5f));
    _labelPlaceHolder->setColor(kPlaceholderGrey);
    _editBox->addChild(_labelPlaceHolder, kLabelZOrder);
    // Places both labels and sizes the field, so it has to follow the creation of all three.
    setContentSize(size);
    const std::string fontName = textField()->font().family;
    // Truncated to a whole number: a height of 40 gives 26.
    int fontSize = static_cast<int>(size.height * 2 / 3);
    setFont(fontName.c_str(), fontSize);
    setPlaceholderFont(fontName.c_str(), fontSize);
    return true;
}

void EditBoxImplIOS::setFont(const char* fontName, int fontSize) {
    // The field's font is in its own units and the labels' in design points, so that both look the
    // same size on screen. Size 30 at scale 1.5 in retina mode gives the field 22.5, while the
    // labels take 30. The placeholder label follows the text's font too.
    float size = fontSize * scaleX() / (_inRetinaMode ? 2.0f : 1.0f);
    std::string name = fontName ? fontName : "";
    // An unknown family falls back, as every family does, to the system's own.
    textField()->setFont(name.empty() ? os::ui::Font::system(size) : os::ui::Font::named(name, size));
    for (LabelTTF* label : {_label, _labelPlaceHolder}) {
        label->setFontName(name.c_str());
        label->setFontSize(static_cast<float>(fontSize));
    }
}

void EditBoxImplIOS::setFontColor(const tessera::Color3B& color) {
    textField()->setTextColor(os::ui::Color::rgba(color.r / 255.0, color.g / 255.0, color.b / 255.0));
    _label->setColor(color);
}

void EditBoxImplIOS::setPlaceholderFont(const char*, int) {}

void EditBoxImplIOS::setPlaceholderFontColor(const tessera::Color3B& color) { _labelPlaceHolder->setColor(color); }

void EditBoxImplIOS::setInputMode(int inputMode) {
    // The keyboard for each mode, as the phone numbers them.
    static constexpr int kKeyboards[] = {0, 7, 2, 5, 3, 8};
    // The index is the InputMode value, so PHONE_NUMBER (3) gives 5. SINGLE_LINE (6) lies past the
    // table and gets 0, as does any unknown mode.
    textField()->setKeyboardType(inputMode >= 0 && inputMode < 6 ? kKeyboards[inputMode] : 0);
}

void EditBoxImplIOS::setInputFlag(int inputFlag) {
    os::ui::TextField* field = textField();
    // The cases are the InputFlag values, and an unknown one changes nothing. Secure entry also
    // makes setInactiveText show bullets in the label.
    switch (inputFlag) {
        case 0: field->setSecureTextEntry(true); break;
        case 1: field->setAutocorrectionType(1); break;
        case 2: field->setAutocapitalizationType(1); break;
        case 3: field->setAutocapitalizationType(2); break;
        case 4: field->setAutocapitalizationType(3); break;
        default: break;
    }
}

void EditBoxImplIOS::setReturnType(int returnType) {
    static constexpr int kReturnKeys[] = {0, 9, 7, 6, 1};
    // Indexed by KeyboardReturnType, so DONE (1) gives 9; a value outside the table gives 0.
    textField()->setReturnKeyType(returnType >= 0 && returnType < 5 ? kReturnKeys[returnType] : 0);
}

bool EditBoxImplIOS::isEditing() { return _systemControl && _systemControl->isEditState(); }

void EditBoxImplIOS::setText(const char* text) {
    std::string s = text ? text : "";
    if (s != textField()->text()) textField()->setText(s);
    refreshInactiveText();
}

// The pointer leads into _text, which each call rebuilds, so it is good only until the next call.
const char* EditBoxImplIOS::getText() {
    // The object replacement character stands for an attachment, never for typed text.
    _text = textField()->text();
    // Each pass removes one three-byte character, so the loop ends once none is left: "a", the
    // character and "b" become "ab".
    for (std::size_t at; (at = _text.find("\xEF\xBF\xBC")) != std::string::npos;) _text.erase(at, 3);
    return _text.c_str();
}

void EditBoxImplIOS::setPlaceHolder(const char* text) {
    textField()->setPlaceholder(text ? text : "");
    _labelPlaceHolder->setString(text ? text : "");
}

void EditBoxImplIOS::doAnimationWhenKeyboardMove(float duration, float distance) {
    // Every box hears the keyboard, but only the one being edited may lift the view. A move back
    // is let through regardless, because the edit state is already cleared when the keyboard hides
    // after an edit.
    if (isEditing() || distance < 0) _systemControl->doAnimationWhenKeyboardMove(duration, distance);
}

void EditBoxImplIOS::openKeyboard() {
    _label->setVisible(false);
    _labelPlaceHolder->setVisible(false);
    // The field is shown before the controller gives it focus, and the labels are hidden so that
    // the text is not drawn twice.
    textField()->setHidden(false);
    _systemControl->openKeyboard();
}

// The labels are not restored here: giving up focus ends the edit, and onEndEditing brings them
// back.
void EditBoxImplIOS::closeKeyboard() { _systemControl->closeKeyboard(); }

void EditBoxImplIOS::setPosition(const tessera::Point& position) {
    _position = position;
    adjustTextFieldPosition();
}

void EditBoxImplIOS::setVisible(bool) {}

void EditBoxImplIOS::setContentSize(const tessera::Size& size) {
    _contentSize = size;
    // The labels' anchor is the middle of their left edge, so in a box 40 high the point (5, 20)
    // centres them vertically.
    _label->setPosition(Point(kTextInset, size.height / 2));
    _labelPlaceHolder->setPosition(Point(kTextInset, size.height / 2));
    float divisor = _inRetinaMode ? 2.0f : 1.0f;
    _systemControl->setContentSize(os::ui::Size{size.width * scaleX() / divisor, size.height * scaleY() / divisor});
}

void EditBoxImplIOS::setAnchorPoint(const tessera::Point& anchorPoint) {
    _anchorPoint = anchorPoint;
    adjustTextFieldPosition();
}

void EditBoxImplIOS::visit() {}

void EditBoxImplIOS::onEnter() {
    // The field's place depends on the box's whole chain of parents, which may have changed since
    // the position was last set.
    adjustTextFieldPosition();
    const char* text = getText();
    if (*text) setInactiveText(text);
}

void EditBoxImplIOS::refreshInactiveText() {
    // During an edit the field shows the text itself; the labels wait for onEndEditing, which
    // hides the field first.
    if (!textField()->isHidden()) return;
    const char* text = getText();
    setInactiveText(text);
    _label->setVisible(*text != '\0');
    _labelPlaceHolder->setVisible(*text == '\0');
}

void EditBoxImplIOS::onEndEditing() {
    textField()->setHidden(true);
    const char* text = getText();
    if (*text == '\0') {
        _label->setVisible(false);
        _labelPlaceHolder->setVisible(true);
    } else {
        _label->setVisible(true);
        _labelPlaceHolder->setVisible(false);
        setInactiveText(text);
    }
}

void EditBoxImplIOS::setInactiveText(const char* text) {
    if (textField()->isSecureTextEntry()) {
        // One bullet a byte of the UTF-8 text.
        std::string bullets;
        for (const char* p = text; *p; ++p) bullets += "\u25CF";
        _label->setString(bullets.c_str());
    } else {
        _label->setString(getText());
    }
    Rect clip = _label->getTextureRect();
    // Leaves the inset free on both sides. In a box 200 wide the limit is 190, so a text 260 wide
    // is cut to its first 190 and a shorter one is left whole. The width is that of the string
    // just set, so the cut is made anew for each text.
    float maxWidth = _contentSize.width - 2 * kTextInset;
    if (clip.size.width > maxWidth) {
        clip.size.width = maxWidth;
        _label->setTextureRect(clip);
    }
}

void EditBoxImplIOS::adjustTextFieldPosition() {
    Size size = _editBox->getContentSize();
    Rect rect = RectApplyAffineTransform(Rect(0, 0, size.width, size.height), _editBox->getNodeToWorldTransform());
    const Rect& viewport = EGLView::getInstance()->getViewportRect();
    // Scene coordinates run upward and the field's run downward from its top left corner, so the
    // box's top left is taken and y is flipped. A box at (100, 200), 40 high, gives (100, 240); at
    // scale 1.5 with the viewport at the origin that is (150, 360). In a view 960 high y becomes
    // 600, and retina mode halves the point to (75, 300).
    Point designCoord(rect.origin.x, rect.origin.y + rect.size.height);
    float x = designCoord.x * scaleX() + viewport.origin.x;
    float y = designCoord.y * scaleY() + viewport.origin.y;
    CCEAGLView* view = glView();
    y = (view ? static_cast<float>(view->getHeight()) : 0.0f) - y;
    if (_inRetinaMode) {
        x /= 2;
        y /= 2;
    }
    _systemControl->setPosition(os::ui::Point{x, y});
}

// Replaces any maker installed before and drops the one returned. The box that calls the maker
// takes ownership of the new object.
void useTextFieldEditBoxes() {
    setEditBoxImplMaker([](EditBox* box) { return new EditBoxImplIOS(box); });
}

}  // namespace tessera::extension
