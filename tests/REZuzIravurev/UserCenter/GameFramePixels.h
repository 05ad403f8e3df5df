#pragma once
// The kit's screens over the running game in the frame the player sees: a screenshot of the
// headless platform view (kept as a PNG in the test output folder) read at points of a view.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/Screen.h"
#include "tests/support/TestSupport.h"

namespace uctest {

class FramePixels {
 public:
  // The frame now, kept as `name`.png.
  explicit FramePixels(const std::string& name) : pixels_(os::ui::Driver::screenshot(&width_, &height_)) {
    std::ofstream(vorta::test::outputDir() + "/" + name + ".png", std::ios::binary)
        << os::ui::Image::fromPixels(width_, height_, pixels_)->pngData();
  }
  bool complete() const { return pixels_.size() == std::size_t(width_) * std::size_t(height_) * 4; }
  // The colour shown at point `p` of `view`.
  std::array<int, 3> at(const os::ui::View* view, os::ui::Point p) const {
    const double scale = os::ui::Screen::main().scale;
    const os::ui::Point s = view->convertPointTo(p, nullptr);
    const std::size_t i = (std::size_t(s.y * scale) * std::size_t(width_) + std::size_t(s.x * scale)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > 8) return false;
    return true;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace uctest
