/*
 * Reads integers, floating-point numbers and booleans from the front of a text, without failing on
 * bad input. Each reading first skips the same ASCII white space. The two integer widths share one
 * template, and the float reading narrows the double one. The double reading marks out the number
 * by hand before converting it, while the boolean reading scans the characters itself and converts
 * nothing.
 */
#include "os/values/NumericReading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "os/foundation/Log.h"

namespace os {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && isSpace(t[i])) ++i;
  return i;
}

template <class Int>
Int readInteger(std::string_view t) {
  std::size_t i = skipSpace(t);
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // Accumulate towards the sign so the most negative value is reachable.
  Int value = 0;
  for (; i < t.size() && isDigit(t[i]); ++i) {
    Int d = t[i] - '0';
    if (negative) {
      // Tests before multiplying, since signed overflow is undefined. For 32 bits at -214748364, a
      // next digit 8 gives a bound of -214748364 and passes, reaching -2147483648; a 9 gives
      // -214748363 and saturates.
      if (value < (std::numeric_limits<Int>::min() + d) / 10) return std::numeric_limits<Int>::min();
      value = value * 10 - d;
    } else {
      if (value > (std::numeric_limits<Int>::max() - d) / 10) return std::numeric_limits<Int>::max();
      value = value * 10 + d;
    }
  }
  return value;
}

}  // namespace

std::int32_t intValue(std::string_view text) { return readInteger<std::int32_t>(text); }
std::int64_t integerValue(std::string_view text) { return readInteger<std::int64_t>(text); }

double doubleValue(std::string_view text) {
  std::size_t start = skipSpace(text);
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // Needs a digit on either side of the point, so ".", "-", "inf" and "nan" all read 0 and the
  // conversion below sees only decimal numbers.
  if (digits == 0) return 0.0;
  // An exponent counts only when digits follow it ("1e" reads 1).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with a separate index, so that i stays before the "e" when no exponent digits
    // follow.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  std::string_view number = text.substr(start, i - start);
  bool negative = number[0] == '-';
  // from_chars takes no leading plus, so either sign is removed here and a minus is put back at
  // the end.
  if (number[0] == '+' || number[0] == '-') number.remove_prefix(1);
  double value = 0;
  auto res = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: too large saturates to infinity, too small to zero.
    // The decimal position of the first significant digit tells which of the two it is.
    long position = 0;
    std::size_t k = 0;
    while (k < number.size() && number[k] == '0') ++k;
    while (k < number.size() && isDigit(number[k])) ++k, ++position;
    if (position == 0 && k < number.size() && number[k] == '.') {
      ++k;
      while (k < number.size() && number[k] == '0') ++k, --position;
    }
    std::size_t e = number.find_first_of("eE");
    // "1e400" gives 1 + 400 = 401 and so infinity; "0.001e-400" gives -2 - 400 = -402 and so zero.
    // The exponent itself saturates if it is too long for 32 bits.
    if (e != std::string_view::npos) position += readInteger<std::int32_t>(number.substr(e + 1));
    value = position > 0 ? HUGE_VAL : 0.0;
  }
  return negative ? -value : value;
}

float floatValue(std::string_view text) {
  double d = doubleValue(text);
  // Checked before the cast, because converting a double beyond float's range is undefined.
  if (std::isinf(d) || std::fabs(d) > std::numeric_limits<float>::max()) return d > 0 ? HUGE_VALF : -HUGE_VALF;
  return static_cast<float>(d);
}

// Only the leading integer digits count, so "007" is true while "0.5" and "+Y" are false.
bool boolValue(std::string_view text) {
  std::size_t i = skipSpace(text);
  if (i >= text.size()) return false;
  char c = text[i];
  if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
  if (c == '+' || c == '-') ++i;
  while (i < text.size() && text[i] == '0') ++i;
  return i < text.size() && text[i] >= '1' && text[i] <= '9';
}

void fuzzNumericReadings(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::int64_t wide = integerValue(text);
  std::int32_t narrow = intValue(text);
  std::int64_t clamped = wide < std::numeric_limits<std::int32_t>::min()   ? std::numeric_limits<std::int32_t>::min()
                         : wide > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                            : wide;
  if (narrow != clamped) fatal("fuzzNumericReadings: intValue disagrees with integerValue");
  if (wide != 0 && !boolValue(text)) fatal("fuzzNumericReadings: a non-zero integer reads NO");
  double d = doubleValue(text);
  if (std::isnan(d)) fatal("fuzzNumericReadings: doubleValue gave NaN");
  // "1e-400" reads 1 as an integer but 0 as a double, so signs are compared only when both are
  // non-zero.
  if (wide != 0 && d != 0 && std::signbit(d) != (wide < 0))
    fatal("fuzzNumericReadings: doubleValue disagrees in sign with integerValue");
  (void)floatValue(text);
}

}  // namespace os
