/*
 * Measures, places and draws a text within a view's bounds. Each setter stores its value and asks
 * for a redraw; drawRect then gets a vertically centred rectangle from textRect, which relies on
 * textSize, and passes it to the overridable drawTextInRect.
 */
#include "os/ui/Label.h"

#include <algorithm>

#include "os/ui/Canvas.h"

namespace os::ui {

void Label::setText(std::string text) {
  text_ = std::move(text);
  setNeedsDisplay();
}

void Label::setFont(const Font& font) {
  font_ = font;
  setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
  color_ = color;
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  // A negative count becomes 0, which means any number of lines.
  lines_ = std::max(lines, 0);
  setNeedsDisplay();
}

void Label::setShadowColor(std::optional<Color> color) {
  shadowColor_ = color;
  setNeedsDisplay();
}

void Label::setShadowOffset(Size offset) {
  shadowOffset_ = offset;
  setNeedsDisplay();
}

Size Label::textSize(double maxWidth) const {
  // A single line is measured with -1 in place of the caller's width, so that width has no effect
  // on it.
  Size whole = measureText(text_, font_, lines_ == 1 ? -1 : maxWidth);
  if (lines_ > 0) {
    Size line = measureText("M", font_);
    // Caps the height at the allowed lines: with "M" 20 high and 3 lines, a text measured 100 high
    // counts as 60.
    whole.height = std::min(whole.height, line.height * lines_);
  }
  return whole;
}

Rect Label::textRect(const Rect& bounds) const {
  Size s = textSize(bounds.size.width);
  // Limiting the height to the bounds keeps the centring offset from going negative, so a tall
  // text starts at the top edge.
  double h = std::min(s.height, bounds.size.height);
  return Rect(bounds.origin.x, bounds.origin.y + (bounds.size.height - h) / 2, bounds.size.width, h);
}

void Label::drawTextInRect(Canvas& canvas, const Rect& rect) {
  // The shadow goes first so that the text is painted over it; a fully transparent one is skipped.
  if (shadowColor_ && shadowColor_->a > 0)
    canvas.drawText(text_, rect.offsetBy(shadowOffset_.width, shadowOffset_.height), font_, *shadowColor_, alignment_,
                    lines_);
  canvas.drawText(text_, rect, font_, color_, alignment_, lines_);
}

void Label::drawRect(Canvas& canvas, const Rect&) {
  if (text_.empty()) return;
  drawTextInRect(canvas, textRect(bounds()));
}

Size Label::sizeThatFits(Size size) const { return textSize(lines_ == 1 ? -1 : size.width); }

}  // namespace os::ui
