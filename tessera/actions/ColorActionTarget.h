#pragma once
// What the opacity and colour actions share: they act only on nodes that have colour and
// opacity, and their results are kept inside a byte's range (an overshooting ease reaches past
// the end value, and wrapping would flash the opposite colour).
#include <cstdint>

#include "tessera/scene/Node.h"
#include "tessera/scene/RGBAProtocol.h"

namespace tessera {

// The target's colour interface, or null for a node without one.
inline RGBAProtocol* colorTargetOf(Node* target) { return dynamic_cast<RGBAProtocol*>(target); }

// v truncated toward zero and held to 0..255 (NaN gives 0).
inline uint8_t clampedByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace tessera
