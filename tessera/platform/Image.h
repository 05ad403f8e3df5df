#pragma once
// The engine's decoded bitmap: width x height pixels of four bytes, R, G, B, A in memory order,
// top row first. Made by decoding an image file (the platform decoder recognises PNG, JPEG and
// TIFF by content; WebP goes through libwebp), from raw RGBA pixels, or by rendering text; written
// out as PNG or JPEG.
//
// Decoding may run on the texture loader thread (initWithFullPath and initWithImageData); text
// rendering and saving run on the main thread. A failed init leaves the image as it was.
#include <cstdint>
#include <string>

#include "tessera/base/Object.h"

namespace tessera {

class Image : public Object {
public:
    // Chosen by the caller, usually from the file extension.
    enum class Format : int { JPG = 0, PNG = 1, TIFF = 2, WEBP = 3, RAW_DATA = 4, OTHER = 5 };

    // Horizontal alignment in the low four bits (1 left, 2 right, 3 centre), vertical in the high
    // four bits (1 top, 2 bottom, 3 centre).
    enum TextAlign : unsigned char {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    Image() = default;
    ~Image() override;

    // Resolves the name through FileUtils and decodes the file.
    bool initWithImageFile(const char* name, Format format = Format::PNG);
    // Decodes the file at a full path (safe on the loader thread).
    bool initWithFullPath(const char* path, Format format = Format::PNG);
    // width, height and bitsPerComponent are used for RAW_DATA only.
    bool initWithImageData(const unsigned char* bytes, int length, Format format = Format::PNG, int width = 0,
                           int height = 0, int bitsPerComponent = 8);
    // Copies width x height x 4 bytes; the caller guarantees that many.
    bool initWithRawData(const unsigned char* bytes, int length, int width, int height, int bitsPerComponent);
    // Renders text into a premultiplied bitmap as large as the box (or the text) plus the stroke
    // and shadow margins. Colours are 0 to 1; width or height 0 fits the text.
    bool initWithString(const char* text, int width, int height, TextAlign align, const char* fontName, int fontSize,
                        float fillRed, float fillGreen, float fillBlue, bool shadow, float shadowOffsetX,
                        float shadowOffsetY, float shadowOpacity, float shadowBlur, bool stroke, float strokeRed,
                        float strokeGreen, float strokeBlue, float strokeSize);
    // PNG when the path contains ".png", JPEG (quality 1) otherwise; toRGB drops the alpha channel
    // of a PNG. False when encoding or writing fails.
    bool saveToFile(const char* path, bool toRGB = true);

    unsigned short getWidth() const { return _width; }
    unsigned short getHeight() const { return _height; }
    unsigned char* getData() const { return _data; }
    int getDataLen() const { return static_cast<int>(_width) * _height * 4; }
    int getBitsPerComponent() const { return _bitsPerComponent; }
    bool hasAlpha() const { return _hasAlpha; }
    bool isPremultipliedAlpha() const { return _preMulti; }

private:
    // Each decoder says in `why` what it did not accept.
    bool decodeWebP(const unsigned char* bytes, int length, std::string& why);
    // The platform decoder (PNG, JPEG, TIFF by content).
    bool decodeWithPlatform(const unsigned char* bytes, int length, std::string& why);
    bool decode(const unsigned char* bytes, int length, Format format, int width, int height, int bitsPerComponent,
                std::string& why);
    // Decodes a file's bytes (taking them over); a file that does not decode logs its name and why.
    bool initWithFileBytes(const std::string& path, unsigned char* bytes, unsigned long size, Format format);
    void takePixels(unsigned char* data, int width, int height, bool premultiplied);

    unsigned short _width = 0;
    unsigned short _height = 0;
    int _bitsPerComponent = 0;
    unsigned char* _data = nullptr;  // new[]
    bool _hasAlpha = false;
    bool _preMulti = false;
};

}  // namespace tessera
