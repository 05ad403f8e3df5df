/*
 * Turns encoded files, WebP data or raw pixels into one RGBA buffer owned by the image, and
 * encodes that buffer back to PNG or JPEG. File loads pass through initWithFileBytes to decode,
 * which picks a decoder by format; each decoder builds a complete new buffer and hands it to
 * takePixels as its last fallible-free step. Until then the members are not touched, which is why
 * a failed load keeps the previous picture.
 */
#include "tessera/platform/Image.h"

#include <webp/decode.h>

#include <cstring>
#include <memory>

#include "os/foundation/Paths.h"
#include "os/gfx/ImageCodec.h"
#include "tessera/base/Log.h"
#include "tessera/platform/FileUtils.h"

namespace tessera {

Image::~Image() { delete[] _data; }

// Takes ownership of `data`, which must come from new[] and must not be the current buffer, since
// that is freed first. Sizes are stored in 16 bits, so callers must stay within 65535: 65536 would
// be stored as 0. Alpha is marked present for every source, because the buffer has four channels
// even for a JPEG.
void Image::takePixels(unsigned char* data, int width, int height, bool premultiplied) {
    delete[] _data;
    _data = data;
    _width = static_cast<unsigned short>(width);
    _height = static_cast<unsigned short>(height);
    _bitsPerComponent = 8;
    _hasAlpha = true;
    _preMulti = premultiplied;
}

bool Image::initWithFileBytes(const std::string& path, unsigned char* bytes, unsigned long size, Format format) {
    // Ownership is taken before the first check, so the file's bytes are freed on every return.
    std::unique_ptr<unsigned char[]> owned(bytes);
    // A file that is not there or cannot be read is the caller's to report.
    if (!bytes || size == 0) return false;
    // This text is logged only when the size check stops the condition before decode runs. The
    // limit 0x7fffffff is the largest int, the type in which decode takes the length.
    std::string why = "the file is larger than 2 GiB";
    if (size <= 0x7fffffffUL && decode(bytes, static_cast<int>(size), format, 0, 0, 8, why)) return true;
    log("image %s cannot be decoded: %s", path.c_str(), why.c_str());
    return false;
}

bool Image::initWithImageFile(const char* name, Format format) {
    if (!name) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
    return initWithFileBytes(path, bytes, size, format);
}

// Skips fullPathForFilename, and with it the path cache shared with the main thread, so that the
// loader thread can call this.
bool Image::initWithFullPath(const char* path, Format format) {
    if (!path) return false;
    unsigned long size = 0;
    unsigned char* bytes = FileUtils::getInstance()->getFileData(path, "rb", &size);
    return initWithFileBytes(path, bytes, size, format);
}

// The reason for a failure is dropped here and nothing is logged; the caller sees only false.
bool Image::initWithImageData(const unsigned char* bytes, int length, Format format, int width, int height,
                              int bitsPerComponent) {
    std::string why;
    return decode(bytes, length, format, width, height, bitsPerComponent, why);
}

bool Image::decode(const unsigned char* bytes, int length, Format format, int width, int height, int bitsPerComponent,
                   std::string& why) {
    if (!bytes || length <= 0) {
        why = "no data";
        return false;
    }
    // The format only separates WebP and raw pixels from the rest. A PNG passed as JPG still
    // decodes, because the platform decoder goes by content.
    switch (format) {
        case Format::WEBP: return decodeWebP(bytes, length, why);
        case Format::RAW_DATA:
            // Set ahead of the call because initWithRawData has no way to report a reason; it is
            // ignored on success.
            why = "raw pixels of a size out of range";
            return initWithRawData(bytes, length, width, height, bitsPerComponent);
        default: return decodeWithPlatform(bytes, length, why);
    }
}

bool Image::initWithRawData(const unsigned char* bytes, int /*length*/, int width, int height,
                            int bitsPerComponent) {
    if (!bytes || width <= 0 || height <= 0 || width > 0xffff || height > 0xffff) return false;
    // Widened before multiplying: 65535 x 65535 x 4 is 17179344900, far beyond 32 bits.
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    auto* data = new unsigned char[size];
    std::memcpy(data, bytes, size);
    takePixels(data, width, height, false);
    // Must follow takePixels, which resets the value to 8.
    _bitsPerComponent = bitsPerComponent;
    return true;
}

bool Image::decodeWithPlatform(const unsigned char* bytes, int length, std::string& why) {
    std::optional<os::gfx::Bitmap> bitmap = os::gfx::decodeImage(bytes, static_cast<std::size_t>(length), why);
    if (!bitmap) return false;
    // The bitmap's own storage goes away with it, so the pixels are copied into a new[] buffer
    // that the image can keep and later delete[].
    auto* data = new unsigned char[bitmap->rgba.size()];
    std::memcpy(data, bitmap->rgba.data(), bitmap->rgba.size());
    takePixels(data, bitmap->width, bitmap->height, bitmap->premultiplied);
    return true;
}

bool Image::decodeWebP(const unsigned char* bytes, int length, std::string& why) {
    auto status = [](VP8StatusCode code) {
        switch (code) {
            case VP8_STATUS_OUT_OF_MEMORY: return "WebP: out of memory";
            case VP8_STATUS_INVALID_PARAM: return "WebP: invalid parameter";
            case VP8_STATUS_BITSTREAM_ERROR: return "WebP: bitstream error";
            case VP8_STATUS_UNSUPPORTED_FEATURE: return "WebP: unsupported feature";
            case VP8_STATUS_NOT_ENOUGH_DATA: return "WebP: not enough data";
            default: return "WebP: the data cannot be decoded";
        }
    };
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        why = "WebP: the decoder does not start";
        return false;
    }
    // Reads just the stream's header, so the dimensions can be checked before memory is allocated
    // for the pixels.
    if (VP8StatusCode code = WebPGetFeatures(bytes, static_cast<std::size_t>(length), &config.input);
        code != VP8_STATUS_OK) {
        why = status(code);
        return false;
    }
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0 || !os::gfx::acceptableImageSize(width, height)) {
        why = "WebP: " + std::to_string(width) + "x" + std::to_string(height) + " pixels is beyond the limit";
        return false;
    }

    // One row is width x 4 bytes with no padding, the layout the rest of the class expects: 100
    // pixels give a stride of 400.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::unique_ptr<unsigned char[]> data(new unsigned char[stride * height]);
    config.options.use_threads = 1;
    config.output.colorspace = MODE_RGBA;
    config.output.u.RGBA.rgba = data.get();
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = stride * height;
    // Makes libwebp write into our buffer and leaves ownership with `data`; WebPFreeDecBuffer then
    // does not free the pixels.
    config.output.is_external_memory = 1;
    const VP8StatusCode code = WebPDecode(bytes, static_cast<std::size_t>(length), &config);
    WebPFreeDecBuffer(&config.output);
    // On this return `data` frees the partly written pixels, and the image stays as it was.
    if (code != VP8_STATUS_OK) {
        why = status(code);
        return false;
    }
    // WebP output is straight alpha.
    takePixels(data.release(), width, height, false);
    return true;
}

bool Image::saveToFile(const char* path, bool toRGB) {
    if (!path || !_data || _width == 0 || _height == 0) return false;
    const bool png = std::strstr(path, ".png") != nullptr;
    const int pixels = static_cast<int>(_width) * _height;
    std::vector<std::uint8_t> encoded;
    // Four channels are written only for a PNG with toRGB false; the other cases go through the
    // three-byte copy below.
    if (png && _hasAlpha && !toRGB) {
        encoded = os::gfx::encodePngPixels(_width, _height, 4, _data);
    } else {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pixels) * 3);
        // Copies R, G and B and skips the fourth byte: pixel 2 is read at byte 8 and written at
        // byte 6.
        for (int i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], _data + i * 4, 3);
        encoded = png ? os::gfx::encodePngPixels(_width, _height, 3, rgb.data())
                      : os::gfx::encodeJpegPixels(_width, _height, rgb.data(), 1.0);
    }
    if (encoded.empty()) return false;
    // The phone's atomic write makes no folders: a missing folder is a failed save.
    const std::string target(path);
    const std::size_t slash = target.rfind('/');
    // A bare file name and a file directly under "/" have no folder to check, so they go straight
    // to the write.
    if (slash != std::string::npos && slash > 0 && !os::isDirectory(target.substr(0, slash))) return false;
    return os::writeFileAtomically(path, encoded.data(), encoded.size());
}

}  // namespace tessera
