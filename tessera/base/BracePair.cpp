/*
 * Splits the inside of the first brace pair at its single comma, leaving any spaces in the pieces.
 */
#include "tessera/base/BracePair.h"

namespace tessera {

bool split_brace_pair(const std::string& text, std::string* first, std::string* second) {
    if (text.empty()) {
        return false;
    }
    const std::size_t left = text.find('{');
    const std::size_t right = text.find('}');
    if (left == std::string::npos || right == std::string::npos || right < left) {
        return false;
    }
    // The first closing brace ends the pair, so "{{1,2},{3,4}}" yields "{1,2", which the
    // nested-brace test rejects.
    const std::string inner = text.substr(left + 1, right - left - 1);
    if (inner.empty() || inner.find('{') != std::string::npos) {
        return false;
    }
    const std::size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) {
        return false;
    }
    *first = inner.substr(0, comma);
    *second = inner.substr(comma + 1);
    // On "{1,}" both outputs have been written although the result is false.
    return !first->empty() && !second->empty();
}

}  // namespace tessera
