#include "tessera/platform/Image.h"

#include <webp/decode.h>

#include <cstring>
#include <memory>

#include "os/foundation/Paths.h"
#include "os/gfx/ImageCodec.h"
#include "tessera/platform/FileUtils.h"

namespace tessera {

Image::~Image() { delete[] _data; }

void Image::takePixels(unsigned char* data, int width, int height, bool premultiplied) {
    delete[] _data;
    _data = data;
    _width = static_cast<unsigned short>(width);
    _height = static_cast<unsigned short>(height);
    _bitsPerComponent = 8;
    _hasAlpha = true;
    _preMulti = premultiplied;
}

bool Image::initWithFileBytes(unsigned char* bytes, unsigned long size, Format format) {
    std::unique_ptr<unsigned char[]> owned(bytes);
    if (!bytes || size == 0 || size > 0x7fffffffUL) return false;
    return initWithImageData(bytes, static_cast<int>(size), format, 0, 0, 8);
}

bool Image::initWithImageFile(const char* name, Format format) {
    if (!name) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
    return initWithFileBytes(bytes, size, format);
}

bool Image::initWithFullPath(const char* path, Format format) {
    if (!path) return false;
    unsigned long size = 0;
    unsigned char* bytes = FileUtils::getInstance()->getFileData(path, "rb", &size);
    return initWithFileBytes(bytes, size, format);
}

bool Image::initWithImageData(const unsigned char* bytes, int length, Format format, int width, int height,
                              int bitsPerComponent) {
    if (!bytes || length <= 0) return false;
    switch (format) {
        case Format::WEBP: return decodeWebP(bytes, length);
        case Format::RAW_DATA: return initWithRawData(bytes, length, width, height, bitsPerComponent);
        default: return decodeWithPlatform(bytes, length);
    }
}

bool Image::initWithRawData(const unsigned char* bytes, int /*length*/, int width, int height,
                            int bitsPerComponent) {
    if (!bytes || width <= 0 || height <= 0 || width > 0xffff || height > 0xffff) return false;
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    auto* data = new unsigned char[size];
    std::memcpy(data, bytes, size);
    takePixels(data, width, height, false);
    _bitsPerComponent = bitsPerComponent;
    return true;
}

bool Image::decodeWithPlatform(const unsigned char* bytes, int length) {
    std::optional<os::gfx::Bitmap> bitmap = os::gfx::decodeImage(bytes, static_cast<std::size_t>(length));
    if (!bitmap) return false;
    auto* data = new unsigned char[bitmap->rgba.size()];
    std::memcpy(data, bitmap->rgba.data(), bitmap->rgba.size());
    takePixels(data, bitmap->width, bitmap->height, bitmap->premultiplied);
    return true;
}

bool Image::decodeWebP(const unsigned char* bytes, int length) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return false;
    if (WebPGetFeatures(bytes, static_cast<std::size_t>(length), &config.input) != VP8_STATUS_OK) return false;
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0 || !os::gfx::acceptableImageSize(width, height)) return false;

    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::unique_ptr<unsigned char[]> data(new unsigned char[stride * height]);
    config.options.use_threads = 1;
    config.output.colorspace = MODE_RGBA;
    config.output.u.RGBA.rgba = data.get();
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = stride * height;
    config.output.is_external_memory = 1;
    const bool ok = WebPDecode(bytes, static_cast<std::size_t>(length), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    if (!ok) return false;
    // WebP output is straight alpha.
    takePixels(data.release(), width, height, false);
    return true;
}

bool Image::saveToFile(const char* path, bool toRGB) {
    if (!path || !_data || _width == 0 || _height == 0) return false;
    const bool png = std::strstr(path, ".png") != nullptr;
    const int pixels = static_cast<int>(_width) * _height;
    std::vector<std::uint8_t> encoded;
    if (png && _hasAlpha && !toRGB) {
        encoded = os::gfx::encodePngPixels(_width, _height, 4, _data);
    } else {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pixels) * 3);
        for (int i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], _data + i * 4, 3);
        encoded = png ? os::gfx::encodePngPixels(_width, _height, 3, rgb.data())
                      : os::gfx::encodeJpegPixels(_width, _height, rgb.data(), 1.0);
    }
    if (encoded.empty()) return false;
    // The phone's atomic write makes no folders: a missing folder is a failed save.
    const std::string target(path);
    const std::size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0 && !os::isDirectory(target.substr(0, slash))) return false;
    return os::writeFileAtomically(path, encoded.data(), encoded.size());
}

}  // namespace tessera
