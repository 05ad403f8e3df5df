/*
 * Encodes through one loop whose callers differ only in the bytes they keep, and decodes strictly.
 * Non-ASCII characters are escaped byte by byte, since no keep rule accepts a byte above 0x7F.
 * queryValue() cuts out the raw value before decoding it, so an escaped "&" (%26) does not end the
 * value.
 */
#include "os/text/PercentEncoding.h"

#include <cstring>

#include "os/values/Utf16.h"

namespace os::text {

namespace {

bool isAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Characters that may stand in an address as they are.
bool isUrlLegal(unsigned char c) { return isAlnum(c) || (c && std::strchr("!#$&'()*+,-./:;=?@_~", c)); }

// keep decides for each byte; the others become "%" and two digits, high half first, so 0x2F gives
// "%2F". The loop variable must be unsigned, or a byte above 0x7F could index hex with a negative
// number.
template <class Keep>
std::string encode(std::string_view text, Keep keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (keep(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percentEncodeValue(std::string_view text) {
  return encode(text, [](unsigned char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; });
}

std::string percentEncodeReserved(std::string_view text) {
  // U+FFFC is no ASCII character, so its UTF-8 bytes are escaped with every other non-ASCII one.
  return encode(text, [](unsigned char c) {
    // c is checked for zero because strchr() would also find the closing NUL. What stays is
    // letters, digits and - . _ ~, the same set that percentEncodeValue() keeps.
    return isUrlLegal(c) && !(c && std::strchr("=,!$&'()*+;@?\n\"<>#\t :/", c));
  });
}

std::string percentEscapeUrl(std::string_view text) { return encode(text, isUrlLegal); }

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A digit beyond the end counts as broken, so "%4" fails like "%zz". "%41" gives 4 * 16 + 1 =
    // 65, the letter A.
    int hi = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
    int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Bytes that are no UTF-8 change on the way through UTF-16.
  if (toUtf8(toUtf16(out)) != out) return std::nullopt;
  return out;
}

std::optional<std::string> queryValue(std::string_view url, std::string_view name) {
  std::string key(name);
  if (key.empty() || key.back() != '=') key += '=';
  std::size_t at = url.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  // There is no second search: for the name "id", "?uid=1&id=2" hits the "id=" inside "uid=" and
  // gives no result.
  if (at > 0 && url[at - 1] != '?' && url[at - 1] != '&' && url[at - 1] != '#') return std::nullopt;
  std::size_t start = at + key.size();
  std::size_t end = url.find('&', start);
  return percentDecode(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace os::text
