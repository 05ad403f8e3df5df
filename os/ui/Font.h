#pragma once
// A font of the view tree: a family (empty: the system font) and a size in points, bold or not.
// "system n" and "bold system n" are what the kit asks for.
#include <string>

namespace os::ui {

struct Font {
  std::string family;  // empty: the system font (the setting "ui.systemFont", else DejaVu Sans)
  double size = 17;    // points
  bool bold = false;

  static Font system(double size) { return Font{"", size, false}; }
  static Font boldSystem(double size) { return Font{"", size, true}; }
  static Font named(std::string family, double size) { return Font{std::move(family), size, false}; }
  bool operator==(const Font&) const = default;
};

enum class TextAlignment { Left, Center, Right };

}  // namespace os::ui
