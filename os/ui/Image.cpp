/*
 * Builds images from pixels, encoded bytes or files, and encodes them back to PNG or JPEG. Loading
 * by name picks a file, takes its scale from the file name, decodes it and ends in fromPixels,
 * which checks the buffer that the rest of the class relies on. Failures along that path come back
 * as null. The copies with caps go through the same check and own their pixels.
 */
#include "os/ui/Image.h"

#include <algorithm>

#include "os/foundation/Paths.h"
#include "os/gfx/ImageCodec.h"
#include "os/ui/Screen.h"

namespace os::ui {

namespace {

bool hasExtension(const std::string& name) {
  // A dot in a directory does not count: "a.b/c" has no extension.
  auto slash = name.find_last_of('/');
  auto dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// "a/b@2x.png" -> 2.
double scaleOfName(const std::string& path) {
  std::string stem = hasExtension(path) ? path.substr(0, path.find_last_of('.')) : path;
  for (int s = 3; s >= 2; --s) {
    std::string mark = "@" + std::to_string(s) + "x";
    // Something must stand before the mark, so "@2x.png" alone keeps scale 1.
    if (stem.size() > mark.size() && stem.compare(stem.size() - mark.size(), mark.size(), mark) == 0) return s;
  }
  return 1;
}

}  // namespace

Ref<Image> Image::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, double scale) {
  // The buffer must hold exactly four bytes a pixel; widening before the multiplication keeps a
  // large image from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4 || scale <= 0)
    return nullptr;
  Ref<Image> image = os::make<Image>();
  image->rgba_ = std::move(rgba);
  image->width_ = width;
  image->height_ = height;
  image->scale_ = scale;
  return image;
}

Ref<Image> Image::fromData(const std::string& bytes, double scale) {
  auto bitmap = gfx::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (!bitmap) return nullptr;
  return fromPixels(bitmap->width, bitmap->height, std::move(bitmap->rgba), scale);
}

Ref<Image> Image::fromFile(const std::string& path) {
  std::string bytes;
  if (!readFile(path, bytes)) return nullptr;
  return fromData(bytes, scaleOfName(path));
}

Ref<Image> Image::named(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string root = Paths::instance().bundleRoot();
  std::string base = hasExtension(name) ? name.substr(0, name.find_last_of('.')) : name;
  std::string ext = hasExtension(name) ? name.substr(name.find_last_of('.')) : ".png";
  std::vector<std::string> candidates;
  if (Screen::main().scale >= 2 && scaleOfName(base) == 1) candidates.push_back(base + "@2x" + ext);
  candidates.push_back(base + ext);
  for (const std::string& c : candidates) {
    std::string path = root.empty() ? c : root + "/" + c;
    if (!fileExists(path)) continue;
    // A candidate that exists but does not decode falls through to the next. The image keeps the
    // name asked for, not the file chosen.
    if (Ref<Image> image = fromFile(path)) {
      image->name_ = name;
      return image;
    }
  }
  return nullptr;
}

Ref<Image> Image::resizable(const EdgeInsets& caps) const {
  Ref<Image> copy = fromPixels(width_, height_, rgba_, scale_);
  if (!copy) return nullptr;
  copy->caps_ = caps;
  copy->name_ = name_;
  return copy;
}

Ref<Image> Image::stretchable(int leftCap, int topCap) const {
  Size s = size();
  // A width of 21 with a left cap of 10 leaves a right cap of 10 around one middle point. A zero
  // left cap makes the right cap zero too, so the whole width stretches.
  EdgeInsets caps{double(topCap), double(leftCap), topCap > 0 ? std::max(0.0, s.height - topCap - 1) : 0,
                  leftCap > 0 ? std::max(0.0, s.width - leftCap - 1) : 0};
  return resizable(caps);
}

std::string Image::pngData() const {
  // Back to straight alpha, as files hold it.
  std::vector<std::uint8_t> straight = rgba_;
  for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
    unsigned a = straight[i + 3];
    // Alpha 0 would divide by zero, and alpha 255 needs no change.
    if (a == 0 || a == 255) continue;
    // Adding half of alpha rounds to nearest: colour 64 at alpha 128 gives 16384 / 128 = 128. The
    // cap at 255 covers a colour larger than its alpha.
    for (int c = 0; c < 3; ++c) straight[i + c] = static_cast<std::uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
  }
  std::vector<std::uint8_t> png = gfx::encodePngPixels(width_, height_, 4, straight.data());
  return std::string(png.begin(), png.end());
}

std::string Image::jpegData(double quality) const {
  // Premultiplied colours are already the colours over black.
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width_) * height_ * 3);
  for (std::size_t i = 0; i + 3 < rgba_.size(); i += 4) rgb.insert(rgb.end(), rgba_.begin() + i, rgba_.begin() + i + 3);
  std::vector<std::uint8_t> jpeg = gfx::encodeJpegPixels(width_, height_, rgb.data(), std::clamp(quality, 0.0, 1.0));
  return std::string(jpeg.begin(), jpeg.end());
}

}  // namespace os::ui
