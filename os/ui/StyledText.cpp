/*
 * Builds a UTF-8 string together with a list of style runs over its byte ranges. Appending adds a
 * run at the end, while colouring a range lays a further run over text already there.
 */
#include "os/ui/StyledText.h"

#include <algorithm>

#include "os/values/Utf16.h"

namespace os::ui {

StyledText::StyledText(std::string text, Font font, Color color) : font_(std::move(font)), color_(color) {
  append(text);
}

// Text without its own colour or font gets no run and falls back to the defaults. Appending "cd"
// in red to "ab" records bytes 2 to 4.
void StyledText::append(const std::string& text, std::optional<Color> color, std::optional<Font> font) {
  std::size_t begin = text_.size();
  text_ += text;
  if (color || font) runs_.push_back(Run{begin, text_.size(), color, font});
}

void StyledText::setColor(std::size_t location, std::size_t length, const Color& color) {
  std::size_t total = utf16Length(text_);
  if (location >= total) return;
  length = std::min(length, total - location);
  // UTF-16 positions become byte offsets by measuring the UTF-8 before them: in "éa", location 1
  // is byte 2.
  std::size_t begin = utf16Substring(text_, 0, location).size();
  std::size_t end = begin + utf16Substring(text_, location, length).size();
  runs_.push_back(Run{begin, end, color, std::nullopt});
}

}  // namespace os::ui
