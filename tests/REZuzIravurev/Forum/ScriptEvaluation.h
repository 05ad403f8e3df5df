#pragma once
// Runs a piece of script in a fresh SpiderMonkey context of its own and gives its result's text
// (none when it fails), for checking what a page script would read.
#include <optional>
#include <string>

namespace forumtest {

std::optional<std::string> evaluateInScriptEngine(const std::string& code);

}  // namespace forumtest
