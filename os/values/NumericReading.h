#pragma once
// The phone's numeric readings of a text: leading white space is skipped, an optional sign and
// the longest number that follows are read, and whatever trails is ignored; a text that does not
// begin with a number reads 0 (or NO). Integer readings saturate at their type's limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace os {

std::int32_t intValue(std::string_view text);
std::int64_t integerValue(std::string_view text);  // also the long-long reading
double doubleValue(std::string_view text);         // decimal with optional fraction and exponent
float floatValue(std::string_view text);
// YES when the first significant character is Y, y, T or t, or, after an optional sign and
// leading zeros, a digit 1 to 9.
bool boolValue(std::string_view text);

// Runs every reading over arbitrary bytes and checks their invariants (a fuzzing entry point:
// aborts on a broken invariant, never on input).
void fuzzNumericReadings(const std::uint8_t* data, std::size_t size);

}  // namespace os
