/*
 * Draws a text with recorded keyword ranges in a second colour. Setting a text and keyword stores
 * the text, searches it and appends the range found; drawing then builds a styled string from the
 * label's current text and those ranges. Styles only choose font, line count and the two colours.
 */
#include "REZuzIravurev/UI/KYCNVLabel.h"

#include <algorithm>

#include "REZuzIravurev/UI/Hex.h"
#include "os/ui/Canvas.h"

void KYKeywordLabel::cnvSetUIlabelTextColor(const os::ui::Color& text, const os::ui::Color& keyword) {
  stringColor_ = text;
  keywordColor_ = keyword;
  setNeedsDisplay();
}

void KYKeywordLabel::cnvSetUILabelText(const std::string& text, const std::optional<std::string>& keyword) {
  // Both copies are compared because setText alone changes the label's text but not textString_,
  // the copy that keywords are searched in.
  if (text != this->text() || text != textString_) {
    setText(text);
    textString_ = text;
  }
  saveKeywordRangeOfText(keyword);
}

void KYKeywordLabel::saveKeywordRangeOfText(const std::optional<std::string>& keyword) {
  if (!keyword) return;
  os::Utf16Range range = os::utf16Find(textString_, *keyword);
  // A keyword that is absent or empty adds no range. The same keyword given twice is recorded
  // twice, which only colours it again.
  if (range.found() && range.length != 0) {
    list_.push_back(range);
    setNeedsDisplay();
  }
}

os::ui::StyledText KYKeywordLabel::illuminatedString(const std::string& text, const os::ui::Font& font) const {
  if (text.empty()) return os::ui::StyledText();
  // A label whose colours were never set draws in its own text colour rather than failing.
  os::ui::StyledText styled(text, font, stringColor_.value_or(textColor()));
  if (keywordColor_) {
    const std::size_t length = os::utf16Length(text);
    for (const os::Utf16Range& r : list_) {
      // Skipping these first keeps the unsigned subtraction below from wrapping. In a text of 8
      // units, a range at 6 of length 4 is cut to 2.
      if (r.location >= length) continue;
      styled.setColor(r.location, std::min(r.length, length - r.location), *keywordColor_);
    }
  }
  styled.setLigatures(false);
  return styled;
}

void KYKeywordLabel::drawRect(os::ui::Canvas& canvas, const os::ui::Rect&) {
  if (text().empty()) return;
  canvas.drawStyledText(illuminatedString(text(), font()), os::ui::Rect(0, 0, bounds().size.width, bounds().size.height));
}

KYCNVLabel::KYCNVLabel(const os::ui::Rect& frame) : KYKeywordLabel(frame) { setDefaultStyle(); }

KYCNVLabel::KYCNVLabel(const os::ui::Rect& frame, int style) : KYKeywordLabel(frame) { setLabelStyle(style); }

void KYCNVLabel::setDefaultStyle() {
  setNumberOfLines(0);
  setFont(os::ui::Font::system(13));
  cnvSetUIlabelTextColor(os::ui::Color::rgba(0, 0, 0), os::ui::Color::rgba(1, 0, 0));
}

void KYCNVLabel::setLabelStyle(int style) {
  if (style != 1) {
    setDefaultStyle();
    return;
  }
  setNumberOfLines(1);
  setFont(os::ui::Font::system(14));
  cnvSetUIlabelTextColor(Hex::colorWithRGBHex(0x929292), Hex::colorWithRGBHex(0xD45C51));
}
