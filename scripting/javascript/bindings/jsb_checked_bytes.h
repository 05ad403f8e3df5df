#pragma once
// The little-endian words and CRC-32 of the checked containers the script host writes (precompiled
// scripts, the engine's kept built-in code): a container's bytes reach the engine's decoder only
// when their header and checksum agree.
#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace jsb_checked_bytes {

inline void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t getU32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// CRC-32 of `size` bytes, fed to zlib in pieces its length type holds.
inline uint32_t crcOf(const uint8_t* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt chunk = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace jsb_checked_bytes
