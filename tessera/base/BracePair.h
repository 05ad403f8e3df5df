#pragma once
// The "{first,second}" validation shared by the point, size and rectangle parsers.
#include <string>

namespace tessera {

// Succeeds when `text` holds a brace pair whose inside (no nested "{") splits at its commas into
// exactly two non-empty pieces. Text outside the first pair is ignored.
bool split_brace_pair(const std::string& text, std::string* first, std::string* second);

}  // namespace tessera
