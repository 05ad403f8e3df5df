/*
 * Turns a TGA file into a heap-allocated pixel record. tgaLoad drives the work: it reads the file,
 * lets tgaLoadHeader fill in the sizes, checks them against the file's length, allocates the
 * pixels and decodes raw or run-length data into them. Both decoders turn the file's blue-first
 * pixels into red-first ones. An image stored top row first is then reversed, so a successful load
 * leaves the bottom row first. Apart from a null name or an unreadable file, failures come back as
 * a status in a record the caller still has to free.
 */
#include "tessera/textures/TGAlib.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "os/gfx/ImageCodec.h"
#include "tessera/platform/FileUtils.h"

namespace tessera {

namespace {

constexpr unsigned long kHeaderSize = 18;

// Bytes of the pixel data, or 0 when the sizes are not positive or the product overflows.
unsigned long imageBytes(const tImageTGA* info) {
    // Widened to 64 bits before multiplying, so two 16-bit sizes and the pixel size cannot
    // overflow and the checks below judge the true product.
    const long long bytes = static_cast<long long>(info->width) * info->height * (info->pixelDepth / 8);
    if (info->width <= 0 || info->height <= 0 || info->pixelDepth / 8 == 0 || bytes > INT_MAX) return 0;
    return static_cast<unsigned long>(bytes);
}

void swapRedBlue(unsigned char* pixel) { std::swap(pixel[0], pixel[2]); }

// Run-length packets: a byte whose high bit marks a run and whose low bits count the further
// pixels, then one pixel (a run) or that many pixels. Stops where the file ends; pixels left
// over stay zero.
void loadRLEImageData(const unsigned char* buffer, unsigned long bufSize, tImageTGA* info) {
    const unsigned int mode = info->pixelDepth / 8;
    const unsigned long total = static_cast<unsigned long>(info->height) * info->width;
    unsigned char pixel[4] = {0, 0, 0, 0};
    unsigned long step = kHeaderSize;
    unsigned int runLength = 0;
    bool run = false;
    for (unsigned long i = 0; i < total; ++i) {
        bool readPixel = true;
        if (runLength != 0) {
            --runLength;
            // A run reuses the pixel read with its packet byte, while other packets read each
            // pixel anew. 0x82 and one pixel give three equal pixels; 0x02 is followed by three
            // separate ones.
            readPixel = !run;
        } else {
            if (step + 1 > bufSize) return;
            const unsigned char packet = buffer[step++];
            run = (packet & 0x80) != 0;
            runLength = packet & 0x7f;
        }
        if (readPixel) {
            if (step + mode > bufSize) return;
            std::memcpy(pixel, buffer + step, mode);
            step += mode;
            // Swapped once on reading, so the copies a run makes are already in R, G, B order.
            // Pixels of one or two bytes are copied as they lie.
            if (mode >= 3) swapRedBlue(pixel);
        }
        std::memcpy(info->imageData + i * mode, pixel, mode);
    }
}

}  // namespace

bool tgaLoadHeader(const unsigned char* buffer, unsigned long bufSize, tImageTGA* info) {
    if (!buffer || !info || bufSize <= 2) return false;
    info->type = buffer[2];
    if (bufSize <= 16) return false;
    // Little-endian: bytes 0x00, 0x01 give 256. Sizes above 32767 turn negative here and are
    // rejected later by imageBytes.
    info->width = static_cast<signed short>(buffer[12] | buffer[13] << 8);
    info->height = static_cast<signed short>(buffer[14] | buffer[15] << 8);
    info->pixelDepth = buffer[16];
    if (bufSize <= 17) return false;
    // The bit is set when the file stores its top row first.
    info->flipped = (buffer[17] & 0x20) ? 1 : 0;
    return true;
}

bool tgaLoadImageData(const unsigned char* buffer, unsigned long bufSize, tImageTGA* info) {
    if (!buffer || !info || !info->imageData) return false;
    const unsigned long bytes = imageBytes(info);
    // The size comes from the record alone, so imageData must already have room for that many
    // bytes.
    if (bytes == 0 || bufSize < bytes + kHeaderSize) return false;
    std::memcpy(info->imageData, buffer + kHeaderSize, bytes);
    const unsigned int mode = info->pixelDepth / 8;
    if (mode >= 3)
        for (unsigned long i = 0; i < bytes; i += mode) swapRedBlue(info->imageData + i);
    return true;
}

void tgaFlipImage(tImageTGA* info) {
    if (!info || !info->imageData || info->height <= 0) return;
    const std::size_t rowSize = static_cast<std::size_t>(info->width) * (info->pixelDepth / 8);
    std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[rowSize]);
    // Without memory for the spare row flipped stays set, which is how tgaLoad notices the
    // failure.
    if (!row) return;
    // With height 5, rows 0 and 4 are swapped, then 1 and 3; the middle row stays where it is.
    for (int y = 0; y < info->height / 2; ++y) {
        unsigned char* top = info->imageData + y * rowSize;
        unsigned char* bottom = info->imageData + (info->height - 1 - y) * rowSize;
        std::memcpy(row.get(), top, rowSize);
        std::memcpy(top, bottom, rowSize);
        std::memcpy(bottom, row.get(), rowSize);
    }
    info->flipped = 0;
}

tImageTGA* tgaLoad(const char* filename) {
    if (!filename) return nullptr;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> buffer(FileUtils::getInstance()->getFileData(filename, "rb", &size));
    if (!buffer) return nullptr;

    auto* info = new tImageTGA();
    if (!tgaLoadHeader(buffer.get(), size, info)) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    if (info->type == 1) {
        info->status = TGA_ERROR_INDEXED_COLOR;
        return info;
    }
    if (info->type != 2 && info->type != 3 && info->type != 10) {
        info->status = TGA_ERROR_COMPRESSED_FILE;
        return info;
    }
    // Only whole pixels of one to four bytes; the run-length decoder keeps one pixel in four bytes.
    const unsigned int depth = info->pixelDepth;
    const unsigned long bytes = imageBytes(info);
    if ((depth != 8 && depth != 16 && depth != 24 && depth != 32) || bytes == 0 ||
        !os::gfx::acceptableImageSize(static_cast<std::uint64_t>(info->width), static_cast<std::uint64_t>(info->height))) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    // The claimed size must fit the file before anything is allocated: raw pixels all lie in it,
    // and a run-length packet of 1 + pixel bytes stands for at most 128 pixels.
    const unsigned long data = size - kHeaderSize;
    // In 24-bit run-length data a packet takes at least 4 bytes, so 100 data bytes allow up to 25
    // * 128 = 3200 pixels. The subtraction above cannot wrap, because tgaLoadHeader has refused
    // files shorter than 18 bytes.
    const unsigned long pixels = static_cast<unsigned long>(info->width) * static_cast<unsigned long>(info->height);
    const bool fits = info->type == 10 ? pixels <= data / (1 + depth / 8) * 128 : bytes <= data;
    if (!fits) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    // Zeroed because the run-length decoder may stop early and leave the remaining pixels
    // untouched.
    info->imageData = new (std::nothrow) unsigned char[bytes]();
    if (!info->imageData) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    if (info->type == 10) {
        loadRLEImageData(buffer.get(), size, info);
    } else if (!tgaLoadImageData(buffer.get(), size, info)) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    info->status = TGA_OK;
    if (info->flipped) {
        tgaFlipImage(info);
        if (info->flipped) info->status = TGA_ERROR_MEMORY;
    }
    return info;
}

void tgaDestroy(tImageTGA* info) {
    if (!info) return;
    delete[] info->imageData;
    delete info;
}

}  // namespace tessera
