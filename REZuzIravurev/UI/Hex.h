#pragma once
// Colours from numbers: the kit gives every colour as 0xRRGGBB (or 0xAARRGGBB). Each channel is
// its byte over 255; plain device red, green and blue.
#include <cstdint>

#include "os/ui/Color.h"

struct Hex {
  // Red, green and blue from bits 16-23, 8-15 and 0-7; bits 24-31 are ignored.
  static os::ui::Color colorWithRGBHex(std::uint32_t hex, float alpha);
  static os::ui::Color colorWithRGBHex(std::uint32_t hex) { return colorWithRGBHex(hex, 1.0f); }
  // Alpha from bits 24-31, the rest as above.
  static os::ui::Color colorWithARGBHex(std::uint32_t hex);
  static os::ui::Color whiteColorWithAlpha(float alpha) { return colorWithRGBHex(0xFFFFFF, alpha); }
  static os::ui::Color blackColorWithAlpha(float alpha) { return colorWithRGBHex(0x000000, alpha); }
};
