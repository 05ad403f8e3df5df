/*
 * Splits a packed integer by shift and mask: 0xD45C51 gives 212, 92 and 81, each over 255.
 */
#include "REZuzIravurev/UI/Hex.h"

os::ui::Color Hex::colorWithRGBHex(std::uint32_t hex, float alpha) {
  return os::ui::Color{((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

os::ui::Color Hex::colorWithARGBHex(std::uint32_t hex) {
  os::ui::Color c = colorWithRGBHex(hex, 1.0f);
  c.a = ((hex >> 24) & 0xFF) / 255.0;
  return c;
}
