#pragma once
// The kit's three percent-encoders, over the text's UTF-8 bytes with upper-case hex digits, and
// the decoding of escapes in a query value.
#include <optional>
#include <string>
#include <string_view>

namespace os::text {

// For parameter values: only letters, digits and - . _ ~ stay ("a b&c" -> "a%20b%26c").
std::string percentEncodeValue(std::string_view text);
// The kit's string extension: every character that may not stand in an address, and also
// U+FFFC = , ! $ & ' ( ) * + ; @ ? LF " < > # TAB space : and / are escaped.
std::string percentEncodeReserved(std::string_view text);
// A whole address: only characters that may not stand in one are escaped; the delimiters
// & = / ? : # and the like are kept.
std::string percentEscapeUrl(std::string_view text);

// Decodes %XX escapes ("+" stays "+"); no result for a broken escape or bytes that are no UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

// The decoded value of query parameter `name` in `url`: the first occurrence of name + "="
// decides, and it must stand at the start or right after "?", "&" or "#"; the value runs to the
// next "&". No result when absent or not decodable.
std::optional<std::string> queryValue(std::string_view url, std::string_view name);

}  // namespace os::text
