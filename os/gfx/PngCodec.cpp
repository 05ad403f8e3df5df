/*
 * Offers PNG reading and writing on files and memory for plain four-channel pixel rows. Encoding
 * passes through the shared encoder; decoding uses libpng's simplified reader and leaves colours
 * unmultiplied by alpha.
 */
#include "os/gfx/PngCodec.h"

#include <png.h>

#include "os/foundation/Paths.h"
#include "os/gfx/ImageCodec.h"

namespace os::gfx {

std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba) {
  return encodePngPixels(width, height, 4, rgba);
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
  auto bytes = encodePng(width, height, rgba);
  // An empty result means the encoding failed, so nothing is written and a file already at the
  // path stays.
  if (bytes.empty()) return false;
  return writeFileAtomically(path, bytes.data(), bytes.size());
}

bool decodePng(const std::uint8_t* data, size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  image.format = PNG_FORMAT_RGBA;
  // The header read above supplies the size needed here. Width and height are stored only on
  // success.
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    rgba.clear();
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  std::string bytes;
  if (!readFile(path, bytes)) return false;
  return decodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), width, height, rgba);
}

}  // namespace os::gfx
