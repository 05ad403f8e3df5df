/*
 * Turns text with {...} marks into styled runs by splitting it at each "{" and then each piece at
 * "}". For "a{b}c" the pieces are "a" and "b}c", which gives "a" plain, "b" marked and "c" plain.
 */
#include "REZuzIravurev/Utility/KYTextMarkup.h"

#include <vector>

namespace {

// Keeps empty pieces and returns at least one, so a text that contains the separator gives at
// least two.
std::vector<std::string> splitMarkupAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, begin)) {
    pieces.push_back(text.substr(begin, at - begin));
    begin = at + 1;
  }
  pieces.push_back(text.substr(begin));
  return pieces;
}

}  // namespace

os::ui::StyledText KYTextMarkup::attrStringFromMarkup(const std::string& text) {
  const os::ui::Color plain = os::ui::Color::rgba(0.46, 0.46, 0.46, 1);
  const os::ui::Color marked = os::ui::Color::rgba(0, 0, 0, 1);
  const os::ui::Font plainFont = os::ui::Font::named("Helvetica", 12);
  os::ui::StyledText styled;
  styled.setLineSpacing(4);
  for (const std::string& piece : splitMarkupAt(text, '{')) {
    if (piece.find('}') == std::string::npos) {
      styled.append(piece, plain, plainFont);
      continue;
    }
    std::vector<std::string> parts = splitMarkupAt(piece, '}');
    // The piece holds a "}", so both parts exist, though either may be empty.
    styled.append(parts[0], marked);
    styled.append(parts[1], plain, plainFont);
  }
  return styled;
}
