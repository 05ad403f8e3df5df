/*
 * Defines the shared colour constants and the conversion from float channels to bytes.
 */
#include "tessera/base/Color.h"

namespace tessera {

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);

// A channel of 0.5 gives 127.5 and is stored as 127.
Color4B::Color4B(const Color4F& color)
    : r(static_cast<uint8_t>(color.r * 255)),
      g(static_cast<uint8_t>(color.g * 255)),
      b(static_cast<uint8_t>(color.b * 255)),
      a(static_cast<uint8_t>(color.a * 255)) {}

}  // namespace tessera
