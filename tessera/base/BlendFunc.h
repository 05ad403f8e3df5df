#pragma once
// A pair of GL blend factors (source, destination).

namespace tessera {

struct BlendFunc {
    unsigned int src;  // GLenum
    unsigned int dst;  // GLenum
    bool operator==(const BlendFunc& other) const = default;
};

}  // namespace tessera
