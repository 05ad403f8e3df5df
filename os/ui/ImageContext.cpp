/*
 * Makes images by drawing into a cairo surface or by asking the compositor for rendered pixels. A
 * context owns its surface and draws in points, while image() copies the pixels out and so can be
 * called between drawing steps. The static methods need no context: they take the compositor's
 * pixels, fit them to a requested size where one is given, and wrap them as an image.
 */
#include "os/ui/ImageContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "os/ui/Compositor.h"
#include "os/ui/Screen.h"

namespace os::ui {

ImageContext::ImageContext(Size size, double scale, bool opaque)
    : width_(std::max(1, static_cast<int>(std::lround(size.width * scale)))),
      height_(std::max(1, static_cast<int>(std::lround(size.height * scale)))),
      scale_(scale > 0 ? scale : 1) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  if (opaque) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  // From here on the canvas takes points, and cairo maps them to pixels.
  cairo_scale(cr_, scale_, scale_);
  canvas_ = std::make_unique<Canvas>(cr_);
}

ImageContext::~ImageContext() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Ref<Image> ImageContext::image() const {
  // Cairo may still hold drawing back; without the flush the bytes read below could be stale.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      std::uint32_t px;
      // Rows are found by stride, which cairo may pad beyond width * 4.
      std::memcpy(&px, data + static_cast<std::size_t>(y) * stride + x * 4, 4);
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
      // Cairo packs a pixel into one native-endian word with alpha on top, so shifts work on
      // either byte order: 0x80402010 gives 64, 32, 16 and alpha 128. Colours are already
      // premultiplied, as Image wants them.
      out[0] = static_cast<std::uint8_t>(px >> 16);
      out[1] = static_cast<std::uint8_t>(px >> 8);
      out[2] = static_cast<std::uint8_t>(px);
      out[3] = static_cast<std::uint8_t>(px >> 24);
    }
  }
  return Image::fromPixels(width_, height_, std::move(rgba), scale_);
}

Ref<Image> ImageContext::imageOfView(const View* view, double scale) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba = Compositor::renderView(view, scale, &w, &h, true);
  if (rgba.empty()) return nullptr;
  return Image::fromPixels(w, h, std::move(rgba), scale);
}

Ref<Image> ImageContext::imageOfView(const View* view, Size size, double scale) {
  if (!view) return nullptr;
  if (scale <= 0) scale = 1;
  const int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
  int vw = 0, vh = 0;
  std::vector<std::uint8_t> drawn = Compositor::renderView(view, scale, &vw, &vh, true);
  // Filling with 255 makes the parts the view does not reach opaque white.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
  // Only the overlap is copied, row by row because the two buffers differ in width: a view 100
  // pixels wide in an 80-pixel image gives the first 80 of each row.
  const int cw = std::min(w, vw), ch = std::min(h, vh);
  for (int y = 0; y < ch; ++y)
    std::memcpy(&rgba[static_cast<std::size_t>(y) * w * 4], &drawn[static_cast<std::size_t>(y) * vw * 4],
                static_cast<std::size_t>(cw) * 4);
  return Image::fromPixels(w, h, std::move(rgba), scale);
}

Ref<Image> ImageContext::keyWindowImage() {
  const Screen screen = Screen::main();
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba = Compositor::shared().screenshot(&w, &h);
  // Without a frame to read back, the tree is rendered alone at the screen's pixel size.
  if (rgba.empty()) {
    w = std::max(1, static_cast<int>(std::lround(screen.bounds.size.width * screen.scale)));
    h = std::max(1, static_cast<int>(std::lround(screen.bounds.size.height * screen.scale)));
    rgba = Compositor::renderTree(w, h, screen.scale);
    // Over black, so the image is opaque like the frame it stands for.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  }
  return Image::fromPixels(w, h, std::move(rgba), screen.scale);
}

}  // namespace os::ui
