#pragma once
// Text helpers of the platform kit: trimming the Unicode white space and line breaks, the
// whole-integer check, and the local date texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace os::text {

// Space separators, tab, LF, VT, FF, CR, NEL, and the line and paragraph separators.
bool isWhitespaceOrNewline(char32_t c);
std::string trimWhitespaceAndNewlines(std::string_view text);
// One optionally signed decimal integer, white space and line breaks around it allowed.
bool isPureInt(std::string_view text);

// Local time of Unix seconds (the TZ setting applies) as "yyyy-MM-dd HH:mm" and "MM-dd HH:mm".
std::string localDateTime(std::int64_t unixSeconds);
std::string localDateTimeNoYear(std::int64_t unixSeconds);

}  // namespace os::text
