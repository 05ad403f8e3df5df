#pragma once
// The TGA reader of the tile-map atlas: uncompressed true-colour and grey images (types 2 and 3)
// and run-length encoded true colour (type 10), into a plain record of pixels with R, G, B order.
// Touches no shared state.
#include <cstdint>

namespace tessera {

enum {
    TGA_OK = 0,
    TGA_ERROR_FILE_OPEN = 1,
    TGA_ERROR_READING_FILE = 2,  // the pixel data is missing: the file cannot hold the claimed size
    TGA_ERROR_INDEXED_COLOR = 3,
    // A header that cannot be read, sizes that cannot be, pixels of other than 8, 16, 24 or 32
    // bits, more pixels than "gfx.maxImagePixels" allows, or no memory.
    TGA_ERROR_MEMORY = 4,
    TGA_ERROR_COMPRESSED_FILE = 5,  // any other image type
};

struct sImageTGA {
    int status = TGA_OK;
    unsigned char type = 0;
    unsigned char pixelDepth = 0;  // bits per pixel
    signed short width = 0;
    signed short height = 0;
    unsigned char* imageData = nullptr;  // width x height x pixelDepth / 8 bytes, new[]
    int flipped = 0;                     // set while the rows still have to be reversed
};
using tImageTGA = sImageTGA;

// Reads the file (through FileUtils); null when it cannot be read, else a record whose status
// tells how far loading came. Free it with tgaDestroy.
tImageTGA* tgaLoad(const char* filename);
bool tgaLoadHeader(const unsigned char* buffer, unsigned long bufSize, tImageTGA* info);
bool tgaLoadImageData(const unsigned char* buffer, unsigned long bufSize, tImageTGA* info);
// Reverses the row order; flipped becomes 0.
void tgaFlipImage(tImageTGA* info);
void tgaDestroy(tImageTGA* info);

}  // namespace tessera
