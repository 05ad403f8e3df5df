/*
 * Converts between UTF-8 and UTF-16, and measures, cuts, searches and replaces UTF-8 text by
 * positions counted in UTF-16 units. The editing functions convert the text to UTF-16, work on
 * that, and convert any resulting text back. Malformed input on either side becomes U+FFFD instead
 * of an error, so a round trip does not preserve bad bytes.
 */
#include "os/values/Utf16.h"

#include <algorithm>

namespace os {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` (advancing it); malformed input gives U+FFFD and skips the
// maximal bad prefix.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra;
  char32_t cp;
  char32_t min;
  // C0 and C1 could only start overlong forms, F5 and above would pass U+10FFFF, and 80 to BF
  // cannot start a character; each such byte yields one replacement.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  std::size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= s.size() || (byte(j) & 0xC0) != 0x80) {
      // The offending byte is not consumed: E2 82 41 gives one U+FFFD and then "A".
      i = j;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(j) & 0x3F);
    // Reject overlong forms, surrogates and values past U+10FFFF as early as the second byte.
    if (k == 0) {
      // Puts the bits known so far in their final place. ED A0 gives 0x360, shifted to 0xD800, a
      // surrogate; F4 90 gives 0x110000, too large.
      char32_t top = cp << (6 * (extra - 1));
      if (top < min || (top >= 0xD800 && top <= 0xDFFF) || top > 0x10FFFF) {
        i = j;
        return kReplacement;
      }
    }
  }
  i = j;
  return cp;
}

// Does not check for surrogates or values past U+10FFFF; callers must pass a valid code point.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, as no sequence yields more units than it has bytes: four bytes make two
  // units, shorter ones make one.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = decodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose top bits 0x3D give D83D and low ten bits 0x200 give DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

// Counts without building the string, and must agree with the size toUtf16 would give.
std::size_t utf16Length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) n += decodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
  return n;
}

std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length) {
  std::u16string u = toUtf16(utf8);
  // substr throws when the start is past the end, but clamps the length by itself. A cut through a
  // surrogate pair leaves a half that turns into U+FFFD.
  if (location >= u.size()) return std::string();
  return toUtf8(std::u16string_view(u).substr(location, length));
}

Utf16Range utf16Find(std::string_view utf8, std::string_view needle, std::size_t from) {
  if (needle.empty()) return {};
  std::u16string hay = toUtf16(utf8);
  std::u16string n = toUtf16(needle);
  std::size_t at = hay.find(n, from);
  if (at == std::u16string::npos) return {};
  return {at, n.size()};
}

std::string replaceUtf16Range(std::string_view utf8, Utf16Range range, std::string_view replacement) {
  std::u16string u = toUtf16(utf8);
  // The location is clamped first so the subtraction below cannot wrap. With 3 units, location 10
  // becomes 3 and length 0, so the replacement is appended.
  std::size_t loc = std::min(range.location, u.size());
  std::size_t len = std::min(range.length, u.size() - loc);
  u.replace(loc, len, toUtf16(replacement));
  return toUtf8(u);
}

}  // namespace os
