/*
 * Sets up three kinds of text field and the drawing of their placeholders. The titled field builds
 * on the plain one, while the bordered field derives from the platform's field directly and
 * repeats the common settings. The bordered field's text inset feeds its text, editing and
 * placeholder rectangles.
 */
#include "REZuzIravurev/UI/KYTextField.h"

#include <algorithm>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Canvas.h"

namespace {

constexpr int kClearButtonWhileEditing = static_cast<int>(os::ui::TextFieldViewMode::WhileEditing);

// Applied before the base constructor runs, so the field never exists with a smaller width: 60
// becomes 100, 240 stays.
os::ui::Rect atLeast100Wide(os::ui::Rect frame) {
  frame.size.width = std::max(frame.size.width, 100.0);
  return frame;
}

}  // namespace

KYTextField::KYTextField(const os::ui::Rect& frame) : os::ui::TextField(frame) {
  setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
  setClearButtonMode(kClearButtonWhileEditing);
}

KYBGTextField::KYBGTextField(const os::ui::Rect& frame) : KYTextField(atLeast100Wide(frame)) {
  // The label is 58 wide in a 68-wide left view, which leaves 10 points between the right-aligned
  // title and the text.
  titleFieldLabel_ = os::ui::Label::make(os::ui::Rect(0, 0, 58, 34));
  titleFieldLabel_->setFont(os::ui::Font::system(14));
  titleFieldLabel_->setTextColor(os::ui::Color::white(1));
  titleFieldLabel_->setTextAlignment(os::ui::TextAlignment::Right);
  titleFieldLabel_->setBackgroundColor(os::ui::Color::clear());
  os::Ref<os::ui::View> left = os::ui::View::make(os::ui::Rect(0, 0, 68, 36));
  left->addSubview(titleFieldLabel_);
  setLeftView(left);
  setLeftViewMode(os::ui::TextFieldViewMode::Always);
  setTextColor(os::ui::Color::white(1));
  setFont(os::ui::Font::system(13));
  setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
}

// Delegates first, because setTitleField needs the label to exist.
KYBGTextField::KYBGTextField(const os::ui::Rect& frame, const std::string& title) : KYBGTextField(frame) {
  setTitleField(title);
}

void KYBGTextField::setTitleField(const std::string& title) {
  // The label is handed out by titleFieldLabel(), so its text can be changed from outside.
  // Comparing both lets the same title be set again to restore it.
  if (title == titleField_ && titleFieldLabel_->text() == title) return;
  titleField_ = title;
  titleFieldLabel_->setText(title);
}

void KYBGTextField::drawPlaceholderInRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) {
  // The platform's grey, system font 12, in the rectangle given.
  canvas.drawText(placeholder(), rect, os::ui::Font::system(12), os::ui::Color::white(0.5), textAlignment(), 1);
}

KYBorderedTextField::KYBorderedTextField(const os::ui::Rect& frame) : os::ui::TextField(frame) {
  setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
  setClearButtonMode(kClearButtonWhileEditing);
  // The 6-point insets keep the border's edges from stretching with the field.
  setBackground(KYResourceBundle::resizableImage("common_single_input.png", os::ui::EdgeInsets{6, 6, 6, 6}));
}

void KYBorderedTextField::setTextStartX(float x) {
  textStartX_ = x;
  // The rectangles are computed from the inset on each request, so a redraw is all that is asked
  // for here.
  setNeedsDisplay();
}

// The inset applies to both sides: with 5, a platform rectangle from 0 to 200 becomes 5 to 195.
os::ui::Rect KYBorderedTextField::textRectForBounds(const os::ui::Rect& bounds) const {
  os::ui::Rect r = os::ui::TextField::textRectForBounds(bounds);
  return os::ui::Rect(r.origin.x + textStartX_, r.origin.y, r.size.width - 2 * textStartX_, r.size.height);
}

// Calling this class's own textRectForBounds would apply the inset twice, starting the text at 10
// instead of 5 and shifting it when editing begins.
os::ui::Rect KYBorderedTextField::editingRectForBounds(const os::ui::Rect& bounds) const {
  // The platform's editing rectangle is its text rectangle (its own, not the one above).
  os::ui::Rect r = os::ui::TextField::textRectForBounds(bounds);
  return os::ui::Rect(r.origin.x + textStartX_, r.origin.y, r.size.width - 2 * textStartX_, r.size.height);
}

void KYBorderedTextField::drawPlaceholderInRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) {
  if (placeholder().empty()) return;
  const double w = rect.size.width, h = rect.size.height;
  canvas.drawText(placeholder(), os::ui::Rect(0, (h - 18) / 2, w, h - 2 * textStartX_), os::ui::Font::system(16),
                  os::ui::Color::rgba(0.77, 0.77, 0.77), textAlignment(), 1);
}
