#pragma once
// A view that shows a text in a font and colour: wrapped at its width into at most
// `numberOfLines` lines (0: any number), aligned left, centred or right, and centred vertically
// in its bounds. Its text is what the test driver finds it by.
#include <optional>
#include <string>

#include "os/ui/Font.h"
#include "os/ui/View.h"

namespace os::ui {

class Label : public View {
 public:
  static Ref<Label> make(const Rect& frame = Rect(), std::string text = {}) {
    Ref<Label> l = os::make<Label>(frame);
    l->setText(std::move(text));
    return l;
  }
  using View::View;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return color_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int lines);
  // A copy of the text in this colour, moved by the offset, drawn under it (none by default).
  const std::optional<Color>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> color);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size offset);

  // The rectangle the text takes within `bounds` (vertically centred).
  Rect textRect(const Rect& bounds) const;
  // Draws the text; subclasses may draw it differently.
  virtual void drawTextInRect(Canvas& canvas, const Rect& rect);

  void drawRect(Canvas& canvas, const Rect& rect) override;
  Size sizeThatFits(Size size) const override;
  std::string shownText() const override { return text_; }
  ViewKind kind() const override { return ViewKind::Label; }

 private:
  Size textSize(double maxWidth) const;
  std::string text_;
  Font font_ = Font::system(17);
  Color color_ = Color::rgba(0, 0, 0, 1);
  TextAlignment alignment_ = TextAlignment::Left;
  int lines_ = 1;
  std::optional<Color> shadowColor_;
  Size shadowOffset_{0, -1};
};

}  // namespace os::ui
