/*
 * Turns a PVR file into a GL texture in three steps: read or inflate the bytes, unpack the header
 * into a list of levels, upload those levels. unpackPVRData tries the version 2 layout first and
 * then version 3; both pick an entry of kFormatInfo and record each level as a pointer into the
 * file's bytes plus a length. createGLTexture uploads from that list, so the bytes must stay alive
 * until it returns. Whether PVRTC, BGRA8888 and, for version 2, sides that are not powers of two
 * are accepted depends on what Configuration reports for the device.
 */
#include "tessera/textures/TexturePVR.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "tessera/base/NextPot.h"
#include "tessera/config/Configuration.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/ZipUtils.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

namespace {

using PF = Texture2D::PixelFormat;
// Placeholder for the PVRTC rows: compressed uploads pass only the internal format, so format and
// type are not read for them.
constexpr GLenum kNone = static_cast<GLenum>(-1);

// Indexes kFormatInfo, so both lists must keep the same order; an entry added to one needs its row
// at the same place in the other.
enum FormatIndex {
    kBGRA8888,
    kRGBA8888,
    kRGBA4444,
    kRGBA5551,
    kRGB565,
    kRGB888,
    kA8,
    kI8,
    kAI88,
    kPVRTC2RGB,
    kPVRTC2RGBA,
    kPVRTC4RGB,
    kPVRTC4RGBA,
};

const PVRTexturePixelFormatInfo kFormatInfo[] = {
    {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, PF::RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, PF::RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, PF::RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, PF::RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, PF::RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, PF::RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, PF::A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, PF::I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, PF::AI88},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kNone, kNone, 2, true, false, PF::PVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kNone, kNone, 2, true, true, PF::PVRTC2},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kNone, kNone, 4, true, false, PF::PVRTC4},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kNone, kNone, 4, true, true, PF::PVRTC4},
};

// Version 2 pixel types, in search order; the PVRTC ones only with PVRTC support.
struct V2Type {
    unsigned int type;
    FormatIndex format;
};
// The search is cut short by kV2PVRTCTypes when PVRTC is unsupported, so the PVRTC rows must stay
// last and their number must match that constant.
constexpr V2Type kV2Types[] = {
    {0x1A, kBGRA8888}, {0x12, kRGBA8888}, {0x10, kRGBA4444}, {0x11, kRGBA5551},  {0x13, kRGB565},    {0x15, kRGB888},
    {0x1B, kA8},       {0x16, kI8},       {0x17, kAI88},     {0x18, kPVRTC2RGBA}, {0x19, kPVRTC4RGBA},
};
constexpr int kV2PVRTCTypes = 2;

// Channel names as bytes in memory order, and the bits per channel.
constexpr std::uint32_t channels(const char* names) {
    std::uint32_t v = 0;
    // The first letter lands in the lowest byte, as word() reads it from the file: "rgb" gives
    // 0x72 | 0x67 << 8 | 0x62 << 16 = 0x00626772. Shorter names leave the upper bytes zero.
    for (int i = 0; i < 4 && names[i]; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(names[i])) << (8 * i);
    return v;
}
// Both words must match: the channel names alone do not separate RGBA8888 from RGBA4444, which
// differ only in the bits per channel. PVRTC rows have a small number in the low word and zero in
// the high one.
struct V3Format {
    std::uint32_t low, high;
    FormatIndex format;
};
constexpr V3Format kV3Formats[] = {
    {channels("bgra"), 0x08080808, kBGRA8888}, {channels("rgba"), 0x08080808, kRGBA8888},
    {channels("rgba"), 0x04040404, kRGBA4444}, {channels("rgba"), 0x01050505, kRGBA5551},
    {channels("rgb"), 0x00050605, kRGB565},    {channels("rgb"), 0x00080808, kRGB888},
    {channels("a"), 0x08, kA8},                {channels("l"), 0x08, kI8},
    {channels("la"), 0x0808, kAI88},           {0, 0, kPVRTC2RGB},
    {1, 0, kPVRTC2RGBA},                       {2, 0, kPVRTC4RGB},
    {3, 0, kPVRTC4RGBA},
};
// Number of PVRTC rows at the end of kV3Formats, left out of the search when the device lacks
// PVRTC.
constexpr int kV3PVRTCFormats = 4;

constexpr unsigned int kHeaderSize = 52;
constexpr std::uint32_t kV3Version = 0x03525650;

// Assembles the value byte by byte as little-endian, so it depends neither on the alignment of p
// nor on the byte order of the machine. The caller must have checked that four bytes are there.
std::uint32_t word(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Bytes of one level: PVRTC in blocks (each side at least two blocks), others in pixels.
unsigned int levelSize(const PVRTexturePixelFormatInfo& info, unsigned int width, unsigned int height) {
    unsigned int blockSize = 1, widthBlocks = width, heightBlocks = height;
    if (info.ccPixelFormat == PF::PVRTC4) {
        blockSize = 4 * 4;
        widthBlocks = width / 4;
        heightBlocks = height / 4;
    } else if (info.ccPixelFormat == PF::PVRTC2) {
        blockSize = 8 * 4;
        widthBlocks = width / 8;
        heightBlocks = height / 4;
    }
    // For PVRTC the minimum applies to small levels: a 4 x 4 PVRTC4 level is one block by division
    // but counts as 2 x 2 blocks of 8 bytes, 32 bytes. A 64 x 64 one is 16 x 16 blocks, 2048
    // bytes.
    widthBlocks = std::max(widthBlocks, 2u);
    heightBlocks = std::max(heightBlocks, 2u);
    return widthBlocks * heightBlocks * ((blockSize * info.bpp) / 8);
}

}  // namespace

TexturePVR::~TexturePVR() {
    // With _retainName set, the GL name belongs to whoever took it through getName and outlives
    // this object.
    if (_name && !_retainName) ccGLDeleteTexture(_name);
}

bool TexturePVR::unpackPVRv2Data(const unsigned char* data, unsigned int length) {
    // The length test comes first because the marker and all header fields lie within these 52
    // bytes.
    if (length < kHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0) return false;
    Configuration* conf = Configuration::getInstance();
    const unsigned int height = word(data + 4);
    const unsigned int width = word(data + 8);
    // next_pot leaves a power of two unchanged, so a difference means the side is not one: 100
    // becomes 128 and is refused on devices without NPOT support.
    if (!conf->supportsNPOT() && (width != next_pot(width) || height != next_pot(height))) return false;

    const unsigned int type = word(data + 16) & 0xff;
    const int searched = static_cast<int>(std::size(kV2Types)) - (conf->supportsPVRTC() ? 0 : kV2PVRTCTypes);
    const PVRTexturePixelFormatInfo* info = nullptr;
    for (int i = 0; i < searched && !info; ++i)
        if (kV2Types[i].type == type) info = &kFormatInfo[kV2Types[i].format];
    if (!info) return false;

    _width = width;
    _height = height;
    _format = info->ccPixelFormat;
    _pixelFormatInfo = info;
    // The claimed data length never reaches past the file.
    const unsigned int dataLength = std::min(word(data + 20), length - kHeaderSize);
    if (info == &kFormatInfo[kBGRA8888] && dataLength > 0 && !conf->supportsBGRA8888()) return false;

    unsigned int consumed = 0, w = width, h = height;
    // Version 2 levels are counted by consuming the data, not by a header field. Capping each size
    // at what remains keeps consumed at or below dataLength, so the subtraction cannot wrap, and
    // the last level may come out short.
    while (consumed < dataLength && _numberOfMipmaps < kMaxMipmaps) {
        const unsigned int size = std::min(levelSize(*info, w, h), dataLength - consumed);
        _mipmaps[_numberOfMipmaps] = {data + kHeaderSize + consumed, size};
        ++_numberOfMipmaps;
        consumed += size;
        // Each side halves on its own and stops at 1: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
        w = std::max(w >> 1, 1u);
        h = std::max(h >> 1, 1u);
    }
    return true;
}

bool TexturePVR::unpackPVRv3Data(const unsigned char* data, unsigned int length) {
    if (length < kHeaderSize || word(data) != kV3Version) return false;
    Configuration* conf = Configuration::getInstance();
    const std::uint32_t low = word(data + 8), high = word(data + 12);
    const int searched = static_cast<int>(std::size(kV3Formats)) - (conf->supportsPVRTC() ? 0 : kV3PVRTCFormats);
    const PVRTexturePixelFormatInfo* info = nullptr;
    for (int i = 0; i < searched && !info; ++i)
        if (kV3Formats[i].low == low && kV3Formats[i].high == high) info = &kFormatInfo[kV3Formats[i].format];
    if (!info) return false;
    if (info == &kFormatInfo[kBGRA8888] && !conf->supportsBGRA8888()) return false;

    // Metadata that runs past the end of the file makes the file unreadable.
    const unsigned int metadataLength = word(data + 48);
    // The subtraction cannot wrap, as the length was checked above; passing this test also keeps
    // start within the file.
    if (metadataLength > length - kHeaderSize) return false;

    _format = info->ccPixelFormat;
    _pixelFormatInfo = info;
    _height = word(data + 24);
    _width = word(data + 28);
    // The count comes from the header here, and the cap keeps the loop inside _mipmaps.
    const unsigned int levels = std::min(word(data + 44), kMaxMipmaps);

    const unsigned int start = kHeaderSize + metadataLength;
    const unsigned int dataLength = length - start;
    unsigned int consumed = 0, w = _width, h = _height;
    for (unsigned int i = 0; i < levels; ++i) {
        // Once the data is used up, the remaining levels get length 0; createGLTexture then
        // refuses uncompressed ones itself, and GL reports an error for compressed ones of the
        // wrong size.
        const unsigned int size = std::min(levelSize(*info, w, h), dataLength - consumed);
        _mipmaps[i] = {data + start + consumed, size};
        consumed += size;
        w = std::max(w >> 1, 1u);
        h = std::max(h >> 1, 1u);
    }
    _numberOfMipmaps = levels;
    return true;
}

bool TexturePVR::unpackPVRData(const unsigned char* data, unsigned int length) {
    // Clears what an earlier call left, so that a refused file does not show the old levels.
    std::fill(std::begin(_mipmaps), std::end(_mipmaps), PVRMipmap{nullptr, 0});
    _numberOfMipmaps = 0;
    _width = _height = 0;
    _pixelFormatInfo = nullptr;
    if (!data || length < kHeaderSize) return false;
    // The order is harmless to version 3 files: where version 2 has its marker, at byte 44,
    // version 3 has its level count, which would have to spell "PVR!" to be mistaken.
    if (unpackPVRv2Data(data, length)) return true;
    std::fill(std::begin(_mipmaps), std::end(_mipmaps), PVRMipmap{nullptr, 0});
    _numberOfMipmaps = 0;
    return unpackPVRv3Data(data, length);
}

bool TexturePVR::createGLTexture() {
    if (_numberOfMipmaps == 0) return true;
    const PVRTexturePixelFormatInfo& info = *_pixelFormatInfo;
    if (info.compressed && !Configuration::getInstance()->supportsPVRTC()) return false;
    if (_name) ccGLDeleteTexture(_name);
    _name = 0;
    // Drains errors left by earlier GL calls; otherwise the check after each upload would blame
    // this texture for them.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Rows are packed without padding. A 3 pixel wide RGB888 row has 9 bytes, while GL's default
    // alignment of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &_name);
    ccGLBindTexture2D(_name);
    // A mipmap filter on a texture with a single level larger than 1 x 1 would leave it
    // incomplete, and it would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _numberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES2 samples textures whose sides are not powers of two only with edge clamping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    unsigned int w = _width, h = _height;
    for (unsigned int i = 0; i < _numberOfMipmaps; ++i) {
        const PVRMipmap& level = _mipmaps[i];
        if (info.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info.internalFormat, static_cast<GLsizei>(w),
                                   static_cast<GLsizei>(h), 0, static_cast<GLsizei>(level.len), level.address);
        } else {
            // GL reads a whole level whatever the file holds: a short one is refused before upload.
            if (static_cast<unsigned long long>(w) * h * info.bpp / 8 > level.len) return false;
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(info.internalFormat),
                         static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, info.format, info.type, level.address);
        }
        // On failure the name stays in _name, and the destructor deletes it unless it is retained.
        if (glGetError() != GL_NO_ERROR) return false;
        w = std::max(w >> 1, 1u);
        h = std::max(h >> 1, 1u);
    }
    return true;
}

bool TexturePVR::initWithContentsOfFile(const char* path) {
    unsigned char* raw = nullptr;
    long length = 0;
    if (path) {
        std::string lower(path);
        // Lower-casing makes the extension tests ignore case. The lambda takes unsigned char
        // because tolower is undefined for negative values. The tests look anywhere in the path,
        // and ".ccz" wins over ".gz".
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find(".ccz") != std::string::npos) {
            length = ZipUtils::ccInflateCCZFile(path, &raw);
        } else if (lower.find(".gz") != std::string::npos) {
            length = ZipUtils::ccInflateGZipFile(path, &raw);
        } else {
            unsigned long size = 0;
            raw = FileUtils::getInstance()->getFileData(path, "rb", &size);
            length = static_cast<long>(size);
        }
    }
    std::unique_ptr<unsigned char[]> data(raw);
    // The comparison is signed, so a zero or negative length is refused before the cast to
    // unsigned could turn it into a huge one.
    const bool ok = data && length >= static_cast<long>(kHeaderSize) &&
                    unpackPVRData(data.get(), static_cast<unsigned int>(length)) && createGLTexture();
    // The levels pointed into the file's bytes, which go now.
    for (PVRMipmap& level : _mipmaps) level.address = nullptr;
    return ok;
}

}  // namespace tessera
