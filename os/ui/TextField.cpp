/*
 * Connects a one-line control to TextEditor, which owns the text, selection and editing state and
 * calls back through the editor hooks. A tap leads to beginTextEditing; a keyboard edit of the
 * text is then offered to editorShouldChange, applied by TextEditor and reported through
 * editorDidChange to control targets and notification observers. Setters store a value and ask for
 * drawing or layout, since rectangles and text sizes are worked out afresh when needed. Drawing,
 * the caret and shownText take their text from displayedText, so secure entry masks it in one
 * place.
 */
#include "os/ui/TextField.h"

#include <algorithm>

#include "os/foundation/NotificationCenter.h"
#include "os/ui/Canvas.h"

namespace os::ui {

// TextEditor keeps this reference and makes its first-responder calls through it. Control is the
// first base, so the Responder part is already constructed here.
TextField::TextField(const Rect& frame) : Control(frame), TextEditor(static_cast<Responder&>(*this)) {}

TextField::~TextField() = default;

// ---- text ----

void TextField::setPlaceholder(std::string text) {
  placeholder_ = std::move(text);
  setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
  font_ = font;
  setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
  color_ = color;
  setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

// Only the display changes; text() still returns the real characters.
void TextField::setSecureTextEntry(bool on) {
  secure_ = on;
  setNeedsDisplay();
}

void TextField::setBackground(const Ref<Image>& image) {
  background_ = image;
  setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
  border_ = style;
  setNeedsDisplay();
}

// ---- side views ----

void TextField::setLeftView(const Ref<View>& view) {
  // The old view leaves the hierarchy while left_ still holds it. A null view just clears the
  // side.
  if (left_) left_->removeFromSuperview();
  left_ = view;
  if (left_) addSubview(left_);
  setNeedsLayout();
}

void TextField::setRightView(const Ref<View>& view) {
  if (right_) right_->removeFromSuperview();
  right_ = view;
  if (right_) addSubview(right_);
  setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
  leftMode_ = mode;
  setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
  rightMode_ = mode;
  setNeedsLayout();
}

// TextEditor updates isEditing() before it calls editorDidBegin or editorDidEnd, so the layout
// they request sees the new state.
bool TextField::sideShown(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return isEditing();
    case TextFieldViewMode::UnlessEditing: return !isEditing();
    case TextFieldViewMode::Always: return true;
  }
  return false;
}

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
  if (!left_) return Rect();
  Size s = left_->bounds().size;
  return Rect(bounds.minX(), bounds.midY() - s.height / 2, s.width, s.height);
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
  if (!right_) return Rect();
  Size s = right_->bounds().size;
  return Rect(bounds.maxX() - s.width, bounds.midY() - s.height / 2, s.width, s.height);
}

// Takes the border padding off both sides, then whatever the shown side views cover beyond it.
// With a rounded border, bounds 200 wide and a left view 20 wide, the padded rectangle runs from 7
// to 193; the view reaches 13 past the padding, so the text starts at 20 and is 173 wide. A view
// narrower than the padding gives a negative w and changes nothing.
Rect TextField::textRectForBounds(const Rect& bounds) const {
  Rect r = bounds;
  // The bordered styles keep the text off the border.
  double pad = border_ == TextBorderStyle::RoundedRect ? 7 : border_ == TextBorderStyle::None ? 0 : 4;
  r = r.insetBy(pad, 0);
  if (left_ && sideShown(leftMode_)) {
    double w = leftViewRectForBounds(bounds).maxX() - r.minX();
    if (w > 0) r = Rect(r.minX() + w, r.minY(), r.size.width - w, r.size.height);
  }
  if (right_ && sideShown(rightMode_)) {
    double w = r.maxX() - rightViewRectForBounds(bounds).minX();
    if (w > 0) r.size.width -= w;
  }
  // Side views wider than the field would otherwise leave a negative width.
  r.size.width = std::max(0.0, r.size.width);
  return r;
}

// ---- editing ----

bool TextField::editorShouldBegin() {
  TextFieldDelegate* d = delegate();
  return !d || d->textFieldShouldBeginEditing(this);
}

void TextField::editorDidBegin() {
  // Side views in the WhileEditing and UnlessEditing modes swap visibility now.
  setNeedsLayout();
  if (TextFieldDelegate* d = delegate()) d->textFieldDidBeginEditing(this);
  sendActionsForControlEvents(kControlEventEditingDidBegin);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, this);
}

// endTextEditing obeys a refusal, but didResignFirstResponder ignores the answer, because there
// the keyboard has already been taken away.
bool TextField::editorShouldEnd() {
  TextFieldDelegate* d = delegate();
  return !d || d->textFieldShouldEndEditing(this);
}

void TextField::editorDidEnd() {
  setNeedsLayout();
  if (TextFieldDelegate* d = delegate()) d->textFieldDidEndEditing(this);
  sendActionsForControlEvents(kControlEventEditingDidEnd);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, this);
}

bool TextField::editorShouldChange(Utf16Range range, const std::string& replacement) {
  TextFieldDelegate* d = delegate();
  return !d || d->textFieldShouldChangeCharacters(this, range, replacement);
}

// The text and caret are already updated, so handlers read the new value.
void TextField::editorDidChange() {
  sendActionsForControlEvents(kControlEventEditingChanged);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
}

void TextField::tappedInside() { becomeFirstResponder(); }

// ---- the keyboard's calls ----

void TextField::insertText(const std::string& utf8) {
  // Only a lone line break counts as return; a longer string that contains one is inserted as
  // text.
  if (utf8 == "\n") return returnKey();
  TextEditor::insertText(utf8);
}

void TextField::returnKey() {
  if (!isEditing()) return;
  // The delegate may drop the last outside reference to the field, which is still needed to send
  // the event.
  Ref<View> keep(this);
  bool ends = true;
  if (TextFieldDelegate* d = delegate()) ends = d->textFieldShouldReturn(this);
  // The answer only decides whether this event is sent; nothing here resigns first responder.
  if (ends) sendActionsForControlEvents(kControlEventEditingDidEndOnExit);
}

// ---- showing ----

std::string TextField::displayedText() const {
  std::string shown = textWithMarkedText();
  if (!secure_) return shown;
  std::string bullets;
  // One bullet for each UTF-16 unit, composing text included: "a" followed by a surrogate pair
  // shows three. Bullet count and selection units therefore agree.
  for (std::size_t i = 0, n = utf16Length(shown); i < n; ++i) bullets += "\u25CF";
  return bullets;
}

std::string TextField::shownText() const {
  std::string shown = displayedText();
  return shown.empty() ? placeholder_ : shown;
}

void TextField::layoutSubviews() {
  if (left_) {
    left_->setHidden(!sideShown(leftMode_));
    left_->setFrame(leftViewRectForBounds(bounds()));
  }
  if (right_) {
    right_->setHidden(!sideShown(rightMode_));
    right_->setFrame(rightViewRectForBounds(bounds()));
  }
}

namespace {

// The line's rectangle within `r` for the vertical alignment.
Rect textFieldLineRect(const Rect& r, double lineHeight, ContentVerticalAlignment a) {
  double y = a == ContentVerticalAlignment::Top      ? r.minY()
             : a == ContentVerticalAlignment::Bottom ? r.maxY() - lineHeight
                                                     : r.midY() - lineHeight / 2;
  return Rect(r.minX(), y, r.size.width, lineHeight);
}

}  // namespace

Rect TextField::caretRect() const {
  Rect r = editingRectForBounds(bounds());
  // A fixed sample gives the line height, so it stays the same when the field is empty and the
  // text, placeholder and caret line up.
  Size line = measureText("Ag", font_);
  Rect l = textFieldLineRect(r, line.height, contentVerticalAlignment());
  std::string shown = displayedText();
  // The cap stops the caret at the right edge once the text is wider than the rectangle.
  double x = l.minX() + (shown.empty() ? 0 : std::min(measureText(shown, font_).width, l.size.width));
  return Rect(x, l.minY(), 2, l.size.height);
}

void TextField::drawPlaceholderInRect(Canvas& canvas, const Rect& rect) {
  Size line = measureText("Ag", font_);
  Rect l = textFieldLineRect(rect, line.height, contentVerticalAlignment());
  canvas.drawText(placeholder_, l, font_, Color::rgba(0.7, 0.7, 0.7), alignment_, 1);
}

void TextField::drawRect(Canvas& canvas, const Rect&) {
  const Rect b = bounds();
  if (background_) canvas.drawImage(*background_, b);
  switch (border_) {
    case TextBorderStyle::RoundedRect:
      canvas.fillRect(b, Color::rgba(1, 1, 1), 6);
      canvas.strokeRect(b, Color::rgba(0.6, 0.6, 0.6), 1, 6);
      break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel: canvas.strokeRect(b, Color::rgba(0, 0, 0), 1); break;
    case TextBorderStyle::None: break;
  }
  std::string shown = displayedText();
  // Editing takes precedence over emptiness: an empty field being edited places its placeholder in
  // the editing rectangle.
  Rect r = isEditing() ? editingRectForBounds(b) : (shown.empty() ? placeholderRectForBounds(b) : textRectForBounds(b));
  Size line = measureText("Ag", font_);
  Rect l = textFieldLineRect(r, line.height, contentVerticalAlignment());
  canvas.save();
  canvas.clipToRect(r);
  if (!shown.empty()) {
    canvas.drawText(shown, l, font_, color_, alignment_, 1);
  } else if (!placeholder_.empty()) {
    // The clip is set before this move, so it stays on r while the placeholder is drawn from the
    // origin. The restore below undoes both.
    canvas.translate(r.minX(), r.minY());
    drawPlaceholderInRect(canvas, Rect(0, 0, r.size.width, r.size.height));
  }
  canvas.restore();
  // Drawn after the restore, since a caret at the right edge lies outside the text's clip.
  if (isEditing()) canvas.fillRect(caretRect(), Color::rgba(0.26, 0.42, 0.95));
}

}  // namespace os::ui
