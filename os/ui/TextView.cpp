/*
 * Makes a scroll view edit wrapped text by answering TextEditor's hooks. Changes to text,
 * composition, font or insets pass through editorNeedsDisplay, which fits the content size to the
 * text before asking for a redraw. That order matters, because scrollCaretToVisible limits its
 * offset by the scroll range, which must already allow for the new text. Delegate calls come
 * before the matching notifications.
 */
#include "os/ui/TextView.h"

#include <algorithm>

#include "os/foundation/NotificationCenter.h"
#include "os/ui/Canvas.h"

namespace os::ui {

TextView::TextView(const Rect& frame) : ScrollView(frame), TextEditor(static_cast<Responder&>(*this)) {
  setBackgroundColor(Color::rgba(1, 1, 1));
  updateContentSize();
}

TextView::~TextView() = default;

void TextView::setText(std::string text) {
  setEditorText(std::move(text));
  if (isEditing()) scrollCaretToVisible();
}

void TextView::setFont(const Font& font) {
  font_ = font;
  // A font or inset change alters the text's height, so it needs the content size refreshed too;
  // colour and alignment only need drawing.
  editorNeedsDisplay();
}

void TextView::setTextColor(const Color& color) {
  color_ = color;
  setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
  textInset_ = inset;
  editorNeedsDisplay();
}

void TextView::setEditable(bool on) {
  if (editable_ == on) return;
  // Editing is ended while the view still counts as editable.
  if (!on && isFirstResponder()) resignFirstResponder();
  editable_ = on;
}

// ---- layout ----

double TextView::textWidth() const { return std::max(0.0, bounds().size.width - textInset_.left - textInset_.right); }

void TextView::updateContentSize() {
  std::string shown = textWithMarkedText();
  // An empty text (or one ending in a line break) still takes the caret's line.
  if (shown.empty() || shown.back() == '\n') shown += ' ';
  Size text = measureText(shown, font_, textWidth());
  Size size{bounds().size.width, textInset_.top + text.height + textInset_.bottom};
  // Layout also comes through here, so an unchanged size is not set again.
  if (size != contentSize()) setContentSize(size);
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // A resize changes the wrapping width, and with it the text's height.
  updateContentSize();
}

void TextView::editorNeedsDisplay() {
  updateContentSize();
  setNeedsDisplay();
}

Rect TextView::caretRect() const {
  std::string shown = textWithMarkedText();
  // Composing text is shown at the selection's start, so the caret goes after it. The UTF-16
  // position then becomes a byte index by measuring the prefix: after "é" the position is 1 but
  // the index is 2.
  std::size_t at = selectedRange().location + utf16Length(markedText());
  std::size_t index = utf16Substring(shown, 0, at).size();
  Rect r = caretRectInText(shown, index, font_, textWidth(), alignment_);
  return Rect(textInset_.left + std::min(r.minX(), textWidth()), textInset_.top + r.minY(), 2, r.size.height);
}

void TextView::scrollCaretToVisible() {
  Rect caret = caretRect();
  Point offset = contentOffset();
  double height = bounds().size.height;
  double y = offset.y;
  // With a view 100 high at offset 0, a caret ending at 130 and a bottom inset of 8 give an offset
  // of 38.
  if (caret.maxY() + textInset_.bottom > y + height) y = caret.maxY() + textInset_.bottom - height;
  // Checked second, so the caret's top wins when caret and insets do not fit together.
  if (caret.minY() - textInset_.top < y) y = caret.minY() - textInset_.top;
  y = std::clamp(y, minimumOffset().y, maximumOffset().y);
  if (y != offset.y) setContentOffset(Point{offset.x, y});
}

void TextView::drawRect(Canvas& canvas, const Rect&) {
  std::string shown = textWithMarkedText();
  if (!shown.empty())
    canvas.drawText(shown, Rect(textInset_.left, textInset_.top, textWidth(), contentSize().height), font_, color_,
                    alignment_);
  if (isEditing()) canvas.fillRect(caretRect(), Color::rgba(0.26, 0.42, 0.95));
}

// ---- editing ----

void TextView::tapped(Point) {
  if (editable_) becomeFirstResponder();
}

bool TextView::editorShouldBegin() {
  TextViewDelegate* d = delegate();
  return !d || d->textViewShouldBeginEditing(this);
}

void TextView::editorDidBegin() {
  // beginTextEditing has just put the caret at the end of the text, so this scrolls there.
  scrollCaretToVisible();
  if (TextViewDelegate* d = delegate()) d->textViewDidBeginEditing(this);
  NotificationCenter::defaultCenter().post(kTextViewTextDidBeginEditingNotification, this);
}

bool TextView::editorShouldEnd() {
  TextViewDelegate* d = delegate();
  return !d || d->textViewShouldEndEditing(this);
}

void TextView::editorDidEnd() {
  if (TextViewDelegate* d = delegate()) d->textViewDidEndEditing(this);
  NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, this);
}

bool TextView::editorShouldChange(Utf16Range range, const std::string& replacement) {
  TextViewDelegate* d = delegate();
  return !d || d->textViewShouldChangeTextInRange(this, range, replacement);
}

void TextView::editorDidChange() {
  scrollCaretToVisible();
  if (TextViewDelegate* d = delegate()) d->textViewDidChange(this);
  NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, this);
}

// Reached only while editing, and before editorDidChange when an edit moves the caret. Replacing
// the character before the caret with another of equal length leaves the caret in place and skips
// this call.
void TextView::editorDidChangeSelection() {
  if (TextViewDelegate* d = delegate()) d->textViewDidChangeSelection(this);
}

}  // namespace os::ui
