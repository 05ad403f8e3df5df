#pragma once
// An image of the view tree: premultiplied RGBA pixels at a scale (pixels a point), loaded by
// bundle name (the "@2x" file first on a scale-2 screen, ".png" added to a bare name), from a file
// or from encoded bytes; a copy with cap insets stretches only its middle when drawn larger. A
// file that is missing or does not decode gives no image. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "os/ui/Geometry.h"
#include "os/values/Object.h"

namespace os::ui {

class Image : public Object {
 public:
  // Null when no such file decodes.
  static Ref<Image> named(const std::string& name);
  static Ref<Image> fromFile(const std::string& path);  // "@2x" before the extension: scale 2
  static Ref<Image> fromData(const std::string& bytes, double scale = 1);
  // Premultiplied RGBA, top row first.
  static Ref<Image> fromPixels(int width, int height, std::vector<std::uint8_t> rgba, double scale = 1);

  Size size() const { return Size{width_ / scale_, height_ / scale_}; }  // points
  double scale() const { return scale_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // The bundle name it was loaded by ("" otherwise), which the test driver reads.
  const std::string& name() const { return name_; }

  const EdgeInsets& capInsets() const { return caps_; }
  // The same pixels with cap insets (points): the corners keep their size, the edges stretch
  // along them and the middle both ways.
  Ref<Image> resizable(const EdgeInsets& caps) const;
  // The older form: a left cap and a top cap; the right and bottom caps are what is left after
  // one middle point.
  Ref<Image> stretchable(int leftCap, int topCap) const;

  // PNG bytes of the pixels (straight alpha).
  std::string pngData() const;
  // JPEG bytes at `quality` (0 to 1, clamped): the colours over black, as JPEG has no alpha.
  // Empty when the encoder fails.
  std::string jpegData(double quality) const;

 private:
  std::vector<std::uint8_t> rgba_;
  int width_ = 0, height_ = 0;
  double scale_ = 1;
  EdgeInsets caps_;
  std::string name_;
};

}  // namespace os::ui
