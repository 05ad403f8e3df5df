#pragma once
// The keyword labels: a text with some words in a second colour ("验证码已发往：<number>" with the
// number highlighted). Keyword ranges (UTF-16 units) are recorded against the text given and stay
// recorded when the text changes; a range that reaches past a later, shorter text is drawn clipped
// to it. The text is drawn from the top left, wrapped at the width and cut at the height; the
// label's alignment and number of lines do not change the drawing.
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Label.h"
#include "os/ui/StyledText.h"
#include "os/values/Utf16.h"

// What both keyword labels share.
class KYKeywordLabel : public os::ui::Label {
 public:
  using os::ui::Label::Label;

  void cnvSetUIlabelTextColor(const os::ui::Color& text, const os::ui::Color& keyword);
  // Shows the text (unless it is the one shown) and records the keyword's first occurrence.
  void cnvSetUILabelText(const std::string& text, const std::optional<std::string>& keyword);
  // Records one more keyword's first occurrence in the current text; nothing for none.
  void saveKeywordRangeOfText(const std::optional<std::string>& keyword);
  // What the label draws for a text in a font: the text colour over the whole, the keyword
  // colour over each recorded range, ligatures off.
  os::ui::StyledText illuminatedString(const std::string& text, const os::ui::Font& font) const;

  const std::optional<os::ui::Color>& stringColor() const { return stringColor_; }
  const std::optional<os::ui::Color>& keywordColor() const { return keywordColor_; }
  const std::string& textString() const { return textString_; }
  const std::vector<os::Utf16Range>& list() const { return list_; }
  void setList(std::vector<os::Utf16Range> list) { list_ = std::move(list); }

  void drawRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;

 private:
  std::optional<os::ui::Color> stringColor_, keywordColor_;
  std::string textString_;
  std::vector<os::Utf16Range> list_;
};

class KYCNVLabel : public KYKeywordLabel {
 public:
  // No style: the colours stay unset until cnvSetUIlabelTextColor.
  KYCNVLabel() : KYKeywordLabel(os::ui::Rect()) {}
  // The default style: any number of lines, system font 13, black text, red keywords.
  explicit KYCNVLabel(const os::ui::Rect& frame);
  // Style 1: one line, system font 14, text 0x929292, keywords 0xD45C51; any other: the default.
  KYCNVLabel(const os::ui::Rect& frame, int style);

  void setLabelStyle(int style);
  void setDefaultStyle();
};

// The same keyword label without styles.
class KYcnvUILabel : public KYKeywordLabel {
 public:
  explicit KYcnvUILabel(const os::ui::Rect& frame = os::ui::Rect()) : KYKeywordLabel(frame) {}
};
