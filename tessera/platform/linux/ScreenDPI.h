#pragma once
// Screen density in dots per inch, from the device profile's scale and interface idiom ("phone",
// "pad" or another): the integer part of scale x 163 for a phone,
// 132 for a tablet, 160 for any other idiom.
#include <string>

namespace tessera {

// Computed on the first call and kept for the life of the process.
int getScreenDPI();

// The rule itself, for a given scale and idiom.
int computeScreenDPI(double scale, const std::string& idiom);

}  // namespace tessera
