/*
 * Trims text by decoding UTF-8 inward from both ends, and builds the integer check on the trimmed
 * result. Malformed UTF-8 stops the trimming and stays in the text. The date texts come from the C
 * library's local time.
 */
#include "os/text/TextHelpers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <ctime>

namespace os::text {

bool isWhitespaceOrNewline(char32_t c) {
  // These are listed by hand because Unicode puts them in other categories than the space
  // separators tested below.
  if (c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029) return true;
  return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  auto length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t i = begin;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0 || !isWhitespaceOrNewline(static_cast<char32_t>(c))) break;
    begin = i;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t i = end;
    UChar32 c;
    // begin is the lower limit, so reading backwards does not enter the part already trimmed. Text
    // of white space alone skips this loop and gives an empty result.
    U8_PREV(s, begin, i, c);
    if (c < 0 || !isWhitespaceOrNewline(static_cast<char32_t>(c))) break;
    end = i;
  }
  return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

bool isPureInt(std::string_view text) {
  std::string t = trimWhitespaceAndNewlines(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // An empty text or a lone sign has no digit. The number of digits is not limited, so true does
  // not mean that the value fits an int.
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

namespace {

std::string localText(std::int64_t unixSeconds, const char* format) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // The conversion fails when the year does not fit std::tm; the result is then an empty text.
  if (!localtime_r(&t, &local)) return std::string();
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}

}  // namespace

std::string localDateTime(std::int64_t unixSeconds) { return localText(unixSeconds, "%Y-%m-%d %H:%M"); }
std::string localDateTimeNoYear(std::int64_t unixSeconds) { return localText(unixSeconds, "%m-%d %H:%M"); }

}  // namespace os::text
