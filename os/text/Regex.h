#pragma once
// Regular expressions with ICU's semantics (\w, \d and \s know Unicode, so "^[一-龥\w]+$" takes
// "玩家_01" and letters of every script). Patterns and texts are UTF-8; a compiled expression
// may be shared between threads.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/values/Utf16.h"

namespace os::text {

class Regex {
 public:
  struct Match {
    Utf16Range range;                 // of the whole match, in UTF-16 units of the text
    std::string text;                 // the whole match
    std::vector<std::string> groups;  // capture groups 1..n (empty text for a group that took no part)
  };

  // No expression when the pattern does not compile.
  static std::optional<Regex> compile(std::string_view pattern, bool caseInsensitive = false);

  // Whether the whole text matches (anchors in the pattern are allowed but not needed).
  bool fullMatch(std::string_view text) const;
  // Every match, left to right.
  std::vector<Match> findAll(std::string_view text) const;

  ~Regex();
  Regex(const Regex&);
  Regex& operator=(const Regex&);
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

 private:
  struct Impl;
  explicit Regex(std::shared_ptr<const Impl> impl);
  std::shared_ptr<const Impl> impl_;
};

// Compiles and matches in one call; a pattern that does not compile matches nothing.
bool fullMatch(std::string_view text, std::string_view pattern, bool caseInsensitive = false);

}  // namespace os::text
