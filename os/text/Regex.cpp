/*
 * Wraps ICU's regular expressions: UTF-8 goes in, matching runs on UTF-16, and matched text comes
 * back as UTF-8. Copies of a Regex share one compiled pattern that stays unchanged after
 * compile(), and each match call makes its own matcher for the search state. ICU errors end in no
 * expression, no match or a shorter list.
 */
#include "os/text/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <string>

namespace os::text {

// Defined here so that the header needs no ICU includes.
struct Regex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

Regex::Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;
// A moved-from Regex has an empty impl_, so it must be assigned to before it is matched with
// again.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::optional<Regex> Regex::compile(std::string_view pattern, bool caseInsensitive) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  auto impl = std::make_shared<Impl>();
  impl->pattern.reset(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
      caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
  if (U_FAILURE(status) || !impl->pattern) return std::nullopt;
  return Regex(std::move(impl));
}

bool Regex::fullMatch(std::string_view text) const {
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to this string instead of copying it, so input must outlive it; declaring
  // input first ensures that, as locals are destroyed in reverse order.
  icu::UnicodeString input =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return false;
  // matches() needs the whole input, unlike find(): the pattern "a" does not match "ab" here.
  bool matched = matcher->matches(status);
  return U_SUCCESS(status) && matched;
}

std::vector<Regex::Match> Regex::findAll(std::string_view text) const {
  std::vector<Match> out;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString input =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return out;
  // ICU steps past an empty match by itself, so a pattern such as "a*" does not loop forever.
  while (matcher->find(status) && U_SUCCESS(status)) {
    Match m;
    int32_t start = matcher->start(status);
    int32_t end = matcher->end(status);
    if (U_FAILURE(status)) break;
    // The offsets count UTF-16 units, not bytes of text: U+1F600 before a match moves its start by
    // 2, though it takes 4 bytes in UTF-8.
    m.range = {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
    m.text = toUtf8(matcher->group(status));
    // Group 0 is the whole match, so the loop starts at 1 and group n lands at index n - 1.
    for (int32_t g = 1; g <= matcher->groupCount(); ++g) m.groups.push_back(toUtf8(matcher->group(g, status)));
    if (U_FAILURE(status)) break;
    out.push_back(std::move(m));
  }
  return out;
}

bool fullMatch(std::string_view text, std::string_view pattern, bool caseInsensitive) {
  auto regex = Regex::compile(pattern, caseInsensitive);
  return regex && regex->fullMatch(text);
}

}  // namespace os::text
