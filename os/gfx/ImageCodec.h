#pragma once
// Decoding of encoded image files into 8-bit RGBA rows and encoding of pixel rows as PNG or JPEG,
// standing in for the phone's image framework. Every function may run on any thread.
//
// A decoded bitmap always has four bytes per pixel, R, G, B, A in memory order, top row first.
// A source with an alpha channel (or PNG transparency) comes out premultiplied, (c x a + 127) / 255;
// an opaque source has 255 in the fourth byte.
//
// Decoders read the claimed size before they allocate: an image of more pixels than the setting
// "gfx.maxImagePixels" (default 8192 x 8192) or wider or higher than 65535 is refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os::gfx {

struct Bitmap {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;       // the source had an alpha channel
  bool premultiplied = false;  // colour channels multiplied by alpha (exactly when hasAlpha)
  std::vector<std::uint8_t> rgba;
};

enum class Encoding { Unknown, Png, Jpeg, Tiff, WebP };

// The encoding recognised from the first bytes.
Encoding sniffEncoding(const std::uint8_t* data, std::size_t size);

// PNG, JPEG or TIFF, recognised by content. Nothing on a malformed, truncated, unknown or
// oversized image (WebP is the engine's own business).
std::optional<Bitmap> decodeImage(const std::uint8_t* data, std::size_t size);
// The same, with the reason of a failure in `why` (the decoder's own text where it has one).
std::optional<Bitmap> decodeImage(const std::uint8_t* data, std::size_t size, std::string& why);

// The pixel-count limit of the decoders (the setting, read on each call).
std::uint64_t maxImagePixels();
// Whether a claimed size passes the decoders' checks.
bool acceptableImageSize(std::uint64_t width, std::uint64_t height);

// `channels` 3 (R, G, B) or 4 (R, G, B, A); rows packed. Empty on failure.
std::vector<std::uint8_t> encodePngPixels(int width, int height, int channels, const std::uint8_t* pixels);
// R, G, B rows, quality 0 to 1. Empty on failure.
std::vector<std::uint8_t> encodeJpegPixels(int width, int height, const std::uint8_t* rgb, double quality);

}  // namespace os::gfx
