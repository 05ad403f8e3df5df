#pragma once
// A colour of the view tree: red, green, blue and alpha from 0 to 1, not premultiplied.
namespace os::ui {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  static Color white(double w, double a = 1) { return {w, w, w, a}; }
  static Color clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB.
  static Color hex(unsigned rgb, double a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
  }
  bool operator==(const Color&) const = default;
};

}  // namespace os::ui
