#pragma once
// A text with runs of their own colour and font over a default font, colour and line spacing,
// ligatures on or off; colours can also be laid over UTF-16 ranges (keywords). Drawn from the top
// left of a rectangle, wrapped at its width and cut at its height.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Color.h"
#include "os/ui/Font.h"
#include "os/ui/Geometry.h"

namespace os::ui {

class StyledText {
 public:
  struct Run {
    std::size_t begin = 0, end = 0;  // UTF-8 bytes of text()
    std::optional<Color> color;
    std::optional<Font> font;
  };

  StyledText() = default;
  StyledText(std::string text, Font font, Color color);

  // Appends a run in its own colour and font (the defaults where not given).
  void append(const std::string& text, std::optional<Color> color = std::nullopt,
              std::optional<Font> font = std::nullopt);
  // Colours `length` UTF-16 units from `location` (clamped to the text).
  void setColor(std::size_t location, std::size_t length, const Color& color);

  const std::string& text() const { return text_; }
  const std::vector<Run>& runs() const { return runs_; }
  const Font& font() const { return font_; }
  void setFont(const Font& font) { font_ = font; }
  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  double lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(double points) { lineSpacing_ = points; }
  bool ligatures() const { return ligatures_; }
  void setLigatures(bool on) { ligatures_ = on; }

 private:
  std::string text_;
  std::vector<Run> runs_;
  Font font_ = Font::system(12);
  Color color_ = Color::rgba(0, 0, 0, 1);
  double lineSpacing_ = 0;
  bool ligatures_ = true;
};

// The size of the styled text wrapped at `maxWidth` (no wrap when < 0).
Size measureStyledText(const StyledText& text, double maxWidth);

}  // namespace os::ui
