#pragma once
// Texts are kept as UTF-8; lengths and ranges are counted in UTF-16 code units, as the phone's
// string type counts them (a character outside the Basic Multilingual Plane counts 2). Field
// limits and text-field ranges of the platform kit are given in these units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace os {

// A range of UTF-16 units. `location` is kNotFound when a search found nothing.
struct Utf16Range {
  static constexpr std::size_t kNotFound = SIZE_MAX;
  std::size_t location = kNotFound;
  std::size_t length = 0;
  bool found() const { return location != kNotFound; }
  bool operator==(const Utf16Range&) const = default;
};

// Malformed UTF-8 becomes U+FFFD per maximal bad sequence; unpaired surrogates become U+FFFD in UTF-8.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

std::size_t utf16Length(std::string_view utf8);
// The units [location, location + length), clamped to the text. Cutting through a surrogate pair
// leaves U+FFFD for the half.
std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length);
// First occurrence of `needle` at or after unit `from`; an empty needle is never found.
Utf16Range utf16Find(std::string_view utf8, std::string_view needle, std::size_t from = 0);
// The text with the units of `range` (clamped) replaced by `replacement`.
std::string replaceUtf16Range(std::string_view utf8, Utf16Range range, std::string_view replacement);

}  // namespace os
