#pragma once
// The engine's uniform random numbers: a draw of the C library's rand() (0 to 2^31 - 1 here)
// scaled by 2^-31 into [0, 1). The shader uniform "CC_Random01" and the particles' variances use
// this one conversion.
#include <algorithm>
#include <cstdlib>

namespace tessera {

// `value` (a value rand() returned) as a float in [0, 1). The conversion to float rounds the
// largest draws up to 2^31, which would give exactly 1; those become the largest float below 1.
inline float random01FromRand(int value) {
    constexpr float kScale = 0x1p-31f;
    constexpr float kBelowOne = 0x1.fffffep-1f;
    return std::min(static_cast<float>(value) * kScale, kBelowOne);
}

// A fresh draw in [0, 1).
inline float random01() { return random01FromRand(std::rand()); }

// A fresh draw in [-1, 1): 2 * random01() - 1.
inline float randomMinus1To1() { return 2.0f * random01() - 1.0f; }

}  // namespace tessera
