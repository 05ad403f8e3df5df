#include "os/ui/TextField.h"

#include <algorithm>

#include "os/foundation/NotificationCenter.h"
#include "os/ui/Canvas.h"

namespace os::ui {

namespace {

// The field taking over as first responder: the one it takes over from leaves the keyboard up,
// which moves to the newcomer without hiding.
TextField* g_incoming = nullptr;

std::size_t units(const std::string& s) { return utf16Length(s); }

}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

TextField::~TextField() = default;

// ---- text ----

void TextField::setText(std::string text) {
  text_ = std::move(text);
  selection_ = Utf16Range{units(text_), 0};
  setNeedsDisplay();
}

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

void TextField::setSelectedRange(Utf16Range range) {
  std::size_t n = units(text_);
  range.location = std::min(range.location, n);
  range.length = std::min(range.length, n - range.location);
  selection_ = range;
  setNeedsDisplay();
}

bool TextField::replace(Utf16Range range, const std::string& replacement) {
  std::size_t n = units(text_);
  range.location = std::min(range.location, n);
  range.length = std::min(range.length, n - range.location);
  if (TextFieldDelegate* d = delegate()) {
    Ref<View> keep(this);
    if (!d->textFieldShouldChangeCharacters(this, range, replacement)) return false;
  }
  text_ = replaceUtf16Range(text_, range, replacement);
  selection_ = Utf16Range{range.location + units(replacement), 0};
  setNeedsDisplay();
  Ref<View> keep(this);
  sendActionsForControlEvents(kControlEventEditingChanged);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
  return true;
}

void TextField::setSecureTextEntry(bool on) {
  secure_ = on;
  setNeedsDisplay();
}

void TextField::setContentVerticalAlignment(ContentVerticalAlignment a) {
  vertical_ = a;
  setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
  border_ = style;
  setNeedsDisplay();
}

// ---- side views ----

void TextField::setLeftView(const Ref<View>& view) {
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

bool TextField::sideShown(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return editing_;
    case TextFieldViewMode::UnlessEditing: return !editing_;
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
  r.size.width = std::max(0.0, r.size.width);
  return r;
}

// ---- editing ----

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!isEnabled()) return false;
  Ref<View> keep(this);
  if (TextFieldDelegate* d = delegate(); d && !d->textFieldShouldBeginEditing(this)) return false;
  g_incoming = this;
  bool became = Control::becomeFirstResponder();
  g_incoming = nullptr;
  if (!became) return false;
  editing_ = true;
  selection_ = Utf16Range{units(text_), 0};
  setNeedsLayout();
  setNeedsDisplay();
  // Editing has begun before the keyboard says it will show (as on the phone: the kit's
  // keyboard observers find the field already editing).
  if (TextFieldDelegate* d = delegate()) d->textFieldDidBeginEditing(this);
  sendActionsForControlEvents(kControlEventEditingDidBegin);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, this);
  if (isFirstResponder()) input::Keyboard::shared().becomeFirstResponder(this);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  Ref<View> keep(this);
  if (TextFieldDelegate* d = delegate(); d && !d->textFieldShouldEndEditing(this)) return false;
  if (!Control::resignFirstResponder()) return false;
  // Handing over to another field keeps the keyboard up; it moves to that field.
  if (!g_incoming) input::Keyboard::shared().resignFirstResponder(this);
  finishEditing();
  return true;
}

void TextField::didResignFirstResponder() {
  // The keyboard took first responder away (another client, a touch on the game): editing ends
  // without asking.
  if (!editing_) return;
  Ref<View> keep(this);
  if (isFirstResponder()) {
    if (TextFieldDelegate* d = delegate()) d->textFieldShouldEndEditing(this);
    Responder::dropFirstResponder();
  }
  finishEditing();
}

void TextField::finishEditing() {
  if (!editing_) return;
  editing_ = false;
  marked_.clear();
  setNeedsLayout();
  setNeedsDisplay();
  if (TextFieldDelegate* d = delegate()) d->textFieldDidEndEditing(this);
  sendActionsForControlEvents(kControlEventEditingDidEnd);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, this);
}

void TextField::tappedInside() { becomeFirstResponder(); }

// ---- the keyboard's calls ----

void TextField::insertText(const std::string& utf8) {
  if (!editing_) return;
  if (utf8 == "\n") return returnKey();
  marked_.clear();
  replace(selection_, utf8);
}

void TextField::deleteBackward() {
  if (!editing_) return;
  if (!marked_.empty()) {
    std::u16string m = toUtf16(marked_);
    m.pop_back();
    marked_ = toUtf8(m);
    setNeedsDisplay();
    return;
  }
  Utf16Range range = selection_;
  if (range.length == 0) {
    if (range.location == 0) return;
    // One character back: two units for a surrogate pair.
    std::u16string t = toUtf16(text_);
    std::size_t back = 1;
    char16_t last = t[range.location - 1];
    if (last >= 0xDC00 && last <= 0xDFFF && range.location >= 2) {
      char16_t before = t[range.location - 2];
      if (before >= 0xD800 && before <= 0xDBFF) back = 2;
    }
    range = Utf16Range{range.location - back, back};
  }
  replace(range, "");
}

void TextField::setMarkedText(const std::string& utf8) {
  if (!editing_) return;
  marked_ = utf8;
  setNeedsDisplay();
}

void TextField::unmarkText() {
  if (marked_.empty()) return;
  std::string committed = std::move(marked_);
  marked_.clear();
  replace(selection_, committed);
}

void TextField::returnKey() {
  if (!editing_) return;
  Ref<View> keep(this);
  bool ends = true;
  if (TextFieldDelegate* d = delegate()) ends = d->textFieldShouldReturn(this);
  if (ends) sendActionsForControlEvents(kControlEventEditingDidEndOnExit);
}

// ---- showing ----

std::string TextField::displayedText() const {
  std::string shown = text_ + marked_;
  if (!secure_) return shown;
  std::string bullets;
  for (std::size_t i = 0, n = units(shown); i < n; ++i) bullets += "\u25CF";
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
Rect lineRect(const Rect& r, double lineHeight, ContentVerticalAlignment a) {
  double y = a == ContentVerticalAlignment::Top      ? r.minY()
             : a == ContentVerticalAlignment::Bottom ? r.maxY() - lineHeight
                                                     : r.midY() - lineHeight / 2;
  return Rect(r.minX(), y, r.size.width, lineHeight);
}

}  // namespace

Rect TextField::caretRect() const {
  Rect r = editingRectForBounds(bounds());
  Size line = measureText("Ag", font_);
  Rect l = lineRect(r, line.height, vertical_);
  std::string shown = displayedText();
  double x = l.minX() + (shown.empty() ? 0 : std::min(measureText(shown, font_).width, l.size.width));
  return Rect(x, l.minY(), 2, l.size.height);
}

void TextField::drawRect(Canvas& canvas, const Rect&) {
  const Rect b = bounds();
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
  Rect r = editing_ ? editingRectForBounds(b) : (shown.empty() ? placeholderRectForBounds(b) : textRectForBounds(b));
  Size line = measureText("Ag", font_);
  Rect l = lineRect(r, line.height, vertical_);
  canvas.save();
  canvas.clipToRect(r);
  if (!shown.empty())
    canvas.drawText(shown, l, font_, color_, alignment_, 1);
  else if (!placeholder_.empty())
    canvas.drawText(placeholder_, l, font_, Color::rgba(0.7, 0.7, 0.7), alignment_, 1);
  canvas.restore();
  if (editing_) canvas.fillRect(caretRect(), Color::rgba(0.26, 0.42, 0.95));
}

}  // namespace os::ui
