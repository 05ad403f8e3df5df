/*
 * Compares sizes with a tolerance and parses them from brace text.
 */
#include "tessera/base/Size.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tessera/base/BracePair.h"

namespace tessera {

const Size Size::ZERO(0.0f, 0.0f);

bool Size::equals(const Size& other) const {
    // The tolerance is absolute: between values of 1.0 and above, neighbouring floats are already
    // at least FLT_EPSILON apart, so only identical ones pass.
    return std::fabs(width - other.width) < FLT_EPSILON &&
           std::fabs(height - other.height) < FLT_EPSILON;
}

Size SizeFromString(const char* text) {
    std::string first;
    std::string second;
    if (text == nullptr || !split_brace_pair(text, &first, &second)) {
        return Size::ZERO;
    }
    return Size(static_cast<float>(std::atof(first.c_str())),
                static_cast<float>(std::atof(second.c_str())));
}

}  // namespace tessera
