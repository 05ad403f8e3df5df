/*
 * Loads ETC1 images from PKM files by decoding them on the CPU and uploading plain RGB bytes, so
 * the GL needs no ETC1 support. A file is read whole, its header and length are checked, and its
 * 8-byte blocks are expanded one at a time into a packed pixel buffer. GL is touched only after
 * decoding has succeeded.
 */
#include "tessera/textures/TextureETC.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "tessera/platform/FileUtils.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

namespace {

constexpr unsigned long kPKMHeaderSize = 16;

unsigned int bigEndian16(const unsigned char* p) { return static_cast<unsigned int>(p[0]) << 8 | p[1]; }

// The ETC1 intensity modifiers, by table codeword and pixel index (+a, +b, -a, -b).
constexpr int kModifiers[8][4] = {
    {2, 8, -2, -8},     {5, 17, -5, -17},   {9, 29, -9, -29},   {13, 42, -13, -42},
    {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183},
};

// A bright base plus a large modifier leaves the byte range: 255 + 183 = 438 becomes 255.
unsigned char clampByte(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }

// Decodes one 8-byte ETC1 block into 4 x 4 RGB pixels, row by row.
void decodeBlock(const unsigned char* block, unsigned char out[4][4][3]) {
    int base[2][3];
    const bool differential = (block[3] & 0x02) != 0;
    for (int c = 0; c < 3; ++c) {
        const unsigned char b = block[c];
        if (differential) {
            const int first = b >> 3;
            int delta = b & 0x07;
            // The low three bits are a signed step from -4 to 3: 7 means -1 and 4 means -4.
            if (delta >= 4) delta -= 8;
            const int second = first + delta;
            // Widens five bits to eight by repeating the top bits, so 31 gives 255 and 16 gives
            // 132.
            base[0][c] = (first << 3) | (first >> 2);
            // The mask keeps the sum within five bits: 31 + 3 = 34 wraps to 2.
            base[1][c] = ((second & 0x1f) << 3) | ((second & 0x1f) >> 2);
        } else {
            const int first = b >> 4, second = b & 0x0f;
            // Four bits widen by repetition: 10 (0xA) becomes 170 (0xAA).
            base[0][c] = (first << 4) | first;
            base[1][c] = (second << 4) | second;
        }
    }
    const int table[2] = {(block[3] >> 5) & 0x07, (block[3] >> 2) & 0x07};
    const bool flip = (block[3] & 0x01) != 0;
    const unsigned int indices = static_cast<unsigned int>(block[4]) << 24 | static_cast<unsigned int>(block[5]) << 16 |
                                 static_cast<unsigned int>(block[6]) << 8 | block[7];
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const int bit = x * 4 + y;  // pixels are numbered down the columns
            // The upper 16 bits hold the high bit of the pixel indices and the lower 16 the low
            // bit. Pixel x = 1, y = 2 is number 6 and takes bits 22 and 6.
            const int index = static_cast<int>(((indices >> (bit + 16)) & 1) << 1 | ((indices >> bit) & 1));
            // With flip the two halves lie one above the other, otherwise side by side.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int modifier = kModifiers[table[sub]][index];
            for (int c = 0; c < 3; ++c) out[y][x][c] = clampByte(base[sub][c] + modifier);
        }
    }
}

}  // namespace

bool TextureETC::decodePKM(const unsigned char* data, unsigned long length, int& width, int& height,
                           std::vector<unsigned char>& rgb) {
    // The length test comes first, so the header reads below stay inside the data.
    if (!data || length < kPKMHeaderSize || std::memcmp(data, "PKM 10", 6) != 0) return false;
    if (bigEndian16(data + 6) != 0) return false;  // ETC1 RGB without mipmaps only
    const unsigned int encodedWidth = bigEndian16(data + 8), encodedHeight = bigEndian16(data + 10);
    const unsigned int w = bigEndian16(data + 12), h = bigEndian16(data + 14);
    // The encoded size may exceed the real one by the padding to whole blocks, at most 3: a width
    // of 5 is encoded as 8. Testing for smaller first keeps the unsigned subtraction from
    // wrapping.
    if (encodedWidth < w || encodedWidth - w > 3 || encodedHeight < h || encodedHeight - h > 3) return false;
    if (w == 0 || h == 0) return false;

    const unsigned int blocksWide = (w + 3) / 4, blocksHigh = (h + 3) / 4;
    // A 5 x 5 image needs 2 x 2 blocks, so 32 bytes. The largest sizes give 16384 x 16384 x 8 =
    // 2^31, which still fits a 32-bit unsigned long.
    if (length - kPKMHeaderSize < static_cast<unsigned long>(blocksWide) * blocksHigh * 8) return false;
    rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
    unsigned char pixels[4][4][3];
    const unsigned char* block = data + kPKMHeaderSize;
    for (unsigned int by = 0; by < blocksHigh; ++by) {
        for (unsigned int bx = 0; bx < blocksWide; ++bx, block += 8) {
            decodeBlock(block, pixels);
            // Blocks at the right and bottom edges are cut to the image: at width 5 the second
            // block gives only its first column.
            for (unsigned int y = 0; y < 4 && by * 4 + y < h; ++y)
                for (unsigned int x = 0; x < 4 && bx * 4 + x < w; ++x)
                    std::memcpy(&rgb[((by * 4 + y) * static_cast<std::size_t>(w) + bx * 4 + x) * 3], pixels[y][x], 3);
        }
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool TextureETC::initWithFile(const char* file) {
    if (!file) return false;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    return loadTexture(path.c_str());
}

bool TextureETC::loadTexture(const char* path) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(FileUtils::getInstance()->getFileData(path, "rb", &size));
    if (!data || size == 0) return false;
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Decoded before a texture name is generated, so a bad file leaves no GL object behind.
    if (!decodePKM(data.get(), size, w, h, rgb)) return false;

    glGenTextures(1, &_name);
    ccGLBindTexture2D(_name);
    // The GL default minifying filter needs mipmaps, and only level 0 is uploaded; without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // OpenGL ES 2.0 requires clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of width x 3 bytes are packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    ccGLBindTexture2D(0);
    _width = w;
    _height = h;
    return true;
}

}  // namespace tessera
