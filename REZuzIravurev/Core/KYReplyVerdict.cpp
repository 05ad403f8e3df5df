#include "REZuzIravurev/Core/KYReplyVerdict.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "os/values/Value.h"

namespace KYReplyVerdict {

namespace {

// Digits with an optional minus sign, nothing around them, within 64 bits.
Verdict ofDecimalText(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Verdict ofReal(double real) {
  // 2^63 itself does not fit; every double below it that is whole does.
  if (!std::isfinite(real) || std::trunc(real) != real || real >= 9223372036854775808.0 ||
      real < -9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(real);
}

}  // namespace

Verdict ofCode(const os::Object* code) {
  if (auto* text = dynamic_cast<const os::String*>(code)) return ofDecimalText(text->utf8());
  auto* number = dynamic_cast<const os::Number*>(code);
  if (!number || number->isBoolean()) return std::nullopt;
  if (number->isReal()) return ofReal(number->doubleValue());
  return number->integerValue();
}

Verdict ofCode(const nlohmann::ordered_json& code) {
  if (code.is_string()) return ofDecimalText(code.get_ref<const std::string&>());
  // Unsigned first: the library counts an unsigned number as an integer too, and one above the
  // signed range would wrap to a negative code.
  if (code.is_number_unsigned()) {
    auto value = code.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (code.is_number_integer()) return code.get<std::int64_t>();
  if (code.is_number_float()) return ofReal(code.get<double>());
  return std::nullopt;
}

Verdict of(const os::Dictionary* reply) { return reply ? ofCode(reply->object("code").get()) : std::nullopt; }

Verdict of(const nlohmann::ordered_json& reply) {
  if (!reply.is_object()) return std::nullopt;
  auto it = reply.find("code");
  return it == reply.end() ? std::nullopt : ofCode(*it);
}

bool isResultVerdict(const Verdict& verdict) {
  if (!verdict) return true;
  std::int64_t code = *verdict;
  return code == 0 || code == 1 || (code >= 10001 && code <= 10010);
}

}  // namespace KYReplyVerdict
