/*
 * Runs a text box as a scene button whose editing is done by the platform implementation in _impl.
 * Initialisation builds the button first and the implementation second; after that the setters
 * pass their changes on to it, a tap opens its keyboard, and keyboard movements are turned into
 * distances for it to move the view. Typed text lives in the implementation, while _text holds
 * only what setText was last given. Until _impl exists, the null checks let calls reach the node
 * and the stored settings alone.
 */
#include "extensions/GUI/editbox/EditBox.h"

#include "extensions/GUI/control/Scale9Sprite.h"
#include "tessera/base/AffineTransform.h"
#include "tessera/base/Create.h"
#include "tessera/input/IMERouter.h"

namespace tessera::extension {

EditBox::~EditBox() {
    // The platform field resigns as it goes and the keyboard's hide notification follows: a box
    // half taken apart must not hear it, so it leaves the input router before its field goes.
    if (IMERouter* router = IMERouter::getInstance()) router->unregisterDelegate(this);
    // Reset here, while the other members still exist: _impl is declared first, so plain member
    // destruction would reach it last, after the strings.
    _impl.reset();
}

EditBox* EditBox::create(const tessera::Size& size, Scale9Sprite* normalBackground, Scale9Sprite* pressedBackground,
                         Scale9Sprite* disabledBackground) {
    EditBox* box =
        tessera::makeAutoreleased<EditBox>(&EditBox::initWithSizeAndBackgroundSprite, size, normalBackground);
    if (!box) return nullptr;
    if (pressedBackground) box->setBackgroundSpriteForState(pressedBackground, HIGHLIGHTED);
    if (disabledBackground) box->setBackgroundSpriteForState(disabledBackground, DISABLED);
    return box;
}

bool EditBox::initWithSizeAndBackgroundSprite(const tessera::Size& size, Scale9Sprite* background) {
    // The button comes first because an implementation may build on the node, as the iOS one does
    // when it adds its labels as children.
    if (!ControlButton::initWithBackgroundSprite(background)) return false;
    _impl.reset(createSystemEditBox(this));
    if (!_impl || !_impl->initWithSize(size)) return false;
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    setPosition(tessera::Point(0, 0));
    addTargetWithActionForControlEvent(this, cccontrol_selector(EditBox::touchDownAction), TOUCH_UP_INSIDE);
    return true;
}

void EditBox::touchDownAction(tessera::Object*, int) {
    if (_impl) _impl->openKeyboard();
}

void EditBox::setDelegate(EditBoxDelegate* delegate) {
    _delegate = delegate;
    // The implementation reports through its own copy of the pointer, so both copies change
    // together; null stops the reports.
    if (_impl) _impl->setDelegate(delegate);
}

void EditBox::setText(const char* text) {
    if (!text) return;
    _text = text;
    if (_impl) _impl->setText(text);
}

const char* EditBox::getText() {
    const char* text = _impl ? _impl->getText() : nullptr;
    return text ? text : "";
}

void EditBox::setFont(const char* fontName, int fontSize) {
    _fontName = fontName ? fontName : "";
    _fontSize = fontSize;
    if (fontName && _impl) _impl->setFont(fontName, fontSize);
}

void EditBox::setFontName(const char* fontName) {
    _fontName = fontName ? fontName : "";
    // A size of -1 means none was given yet. With setFontName("F") and then setFontSize(20), the
    // first call only stores the name and the second passes on ("F", 20); the reverse order ends
    // the same way.
    if (_fontSize != -1 && _impl) _impl->setFont(_fontName.c_str(), _fontSize);
}

void EditBox::setFontSize(int fontSize) {
    _fontSize = fontSize;
    if (!_fontName.empty() && _impl) _impl->setFont(_fontName.c_str(), _fontSize);
}

void EditBox::setFontColor(const tessera::Color3B& color) {
    if (_impl) _impl->setFontColor(color);
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    _placeholderFontName = fontName ? fontName : "";
    _placeholderFontSize = fontSize;
    if (fontName && _impl) _impl->setPlaceholderFont(fontName, fontSize);
}

void EditBox::setPlaceholderFontName(const char* fontName) {
    _placeholderFontName = fontName ? fontName : "";
    if (_placeholderFontSize != -1 && _impl)
        _impl->setPlaceholderFont(_placeholderFontName.c_str(), _placeholderFontSize);
}

void EditBox::setPlaceholderFontSize(int fontSize) {
    _placeholderFontSize = fontSize;
    if (!_placeholderFontName.empty() && _impl)
        _impl->setPlaceholderFont(_placeholderFontName.c_str(), _placeholderFontSize);
}

void EditBox::setPlaceholderFontColor(const tessera::Color3B& color) {
    if (_impl) _impl->setPlaceholderFontColor(color);
}

void EditBox::setPlaceHolder(const char* text) {
    if (!text) return;
    _placeHolder = text;
    if (_impl) _impl->setPlaceHolder(text);
}

void EditBox::setInputMode(InputMode inputMode) {
    _editBoxInputMode = inputMode;
    if (_impl) _impl->setInputMode(static_cast<int>(inputMode));
}

void EditBox::setInputFlag(InputFlag inputFlag) {
    _editBoxInputFlag = inputFlag;
    if (_impl) _impl->setInputFlag(static_cast<int>(inputFlag));
}

void EditBox::setReturnType(KeyboardReturnType returnType) {
    if (_impl) _impl->setReturnType(static_cast<int>(returnType));
}

void EditBox::setMaxLength(int maxLength) {
    _maxLength = maxLength;
    if (_impl) _impl->setMaxLength(maxLength);
}

// ---- node operations, mirrored on the text field ----

void EditBox::setPosition(const tessera::Point& position) {
    // The node moves first: the iOS implementation works out the field's place from the node's
    // transform, not from the point passed on, so the other order would place it by the old
    // position. setAnchorPoint depends on the same order.
    ControlButton::setPosition(position);
    if (_impl) _impl->setPosition(position);
}

void EditBox::setVisible(bool visible) {
    ControlButton::setVisible(visible);
    if (_impl) _impl->setVisible(visible);
}

void EditBox::setContentSize(const tessera::Size& size) {
    ControlButton::setContentSize(size);
    if (_impl) _impl->setContentSize(size);
}

void EditBox::setAnchorPoint(const tessera::Point& anchorPoint) {
    ControlButton::setAnchorPoint(anchorPoint);
    if (_impl) _impl->setAnchorPoint(anchorPoint);
}

void EditBox::visit() {
    ControlButton::visit();
    if (_impl) _impl->visit();
}

void EditBox::onEnter() {
    ControlButton::onEnter();
    if (_impl) _impl->onEnter();
}

void EditBox::onExit() {
    ControlButton::onExit();
    // Closing the keyboard ends an edit in progress, so the delegate's end callbacks can run from
    // inside the box's removal.
    if (_impl) _impl->closeKeyboard();
}

// ---- the keyboard ----

void EditBox::keyboardWillShow(tessera::KeyboardMoveInfo& info) {
    const tessera::Size size = getContentSize();
    tessera::Rect rect =
        tessera::RectApplyAffineTransform(tessera::Rect(0, 0, size.width, size.height), getNodeToWorldTransform());
    // Only the origin drops, so the box is tested 4 points lower than it stands. With its bottom
    // at 100 and the keyboard's top at 250, the distance is 250 - 96 = 154, which lifts the bottom
    // to 254, 4 above the keyboard.
    rect.origin.y -= kKeyboardMargin;
    if (!rect.intersectsRect(info.end)) return;
    _adjustHeight = info.end.getMaxY() - rect.getMinY();
    if (_impl) _impl->doAnimationWhenKeyboardMove(info.duration, _adjustHeight);
}

void EditBox::keyboardWillHide(tessera::KeyboardMoveInfo& info) {
    // The opposite of the show distance, so a lift of 154 is answered with -154; the negative sign
    // tells the implementation to bring the view back.
    if (_impl) _impl->doAnimationWhenKeyboardMove(info.duration, -_adjustHeight);
}

}  // namespace tessera::extension
