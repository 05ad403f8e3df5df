/*
 * Holds colours as small value types that compare channel by channel and start with every channel
 * at zero. Color4F converts to Color4B only when asked, since the narrowing loses precision.
 */
#pragma once
// Colours in bytes or in floats (0 to 1).
#include <cstdint>

namespace tessera {

struct Color3B {
    constexpr Color3B() : r(0), g(0), b(0) {}
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    bool operator==(const Color3B& other) const = default;

    // Defined in Color.cpp, because Color3B is still incomplete inside its own body.
    static const Color3B WHITE;
    static const Color3B BLACK;

    uint8_t r, g, b;
};

struct Color4F {
    constexpr Color4F() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Floats are compared exactly, so colours that differ by a rounding error are unequal.
    bool operator==(const Color4F& other) const = default;

    float r, g, b, a;
};

struct Color4B {
    constexpr Color4B() : r(0), g(0), b(0), a(0) {}
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Each channel times 255, truncated toward zero.
    explicit Color4B(const Color4F& color);
    bool operator==(const Color4B& other) const = default;

    uint8_t r, g, b, a;
};

}  // namespace tessera
