// PVR (versions 2 and 3, CCZ and gzip), PKM/ETC1 and TGA files, from the fixtures that
// tests/fixtures/textures/make_fixtures.py writes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "os/foundation/Paths.h"
#include "tessera/base/Create.h"
#include "tessera/base/Rect.h"
#include "tessera/config/Configuration.h"
#include "tessera/platform/ZipUtils.h"
#include "tessera/textures/TGAlib.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tessera/textures/TextureETC.h"
#include "tessera/textures/TexturePVR.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/textures/TextureTestSupport.h"

using namespace tessera;
using vorta::test::fixturePath;
using vorta::test::pixelNear;
using PF = Texture2D::PixelFormat;

namespace {

// Tests the texture loaders at two depths. Some tests hand raw file bytes to the parsers and
// compare level addresses, lengths and decoded pixels directly; others load a fixture file into a
// Texture2D, draw it into the 64 x 64 frame and read pixels back. The GL tests share one
// Configuration and one TextureCache per test, both destroyed in TearDown, so support switches
// forced on or off end with the test that set them. The TGA tests work on memory and files alone
// and need no GL fixture.
std::string fixture(const std::string& name) { return fixturePath("textures/" + name); }

class TextureFormatsTest : public texture_test::TextureGLTest {
protected:
    void TearDown() override {
        // The cache goes first, while the GL context is still up, because the base TearDown drains
        // the pool and then closes the context that cached textures belong to.
        TextureCache::destroyInstance();
        TextureGLTest::TearDown();
    }
    // Draws the texture over the frame, nearest filtering.
    void drawWhole(Texture2D& texture) {
        // Nearest filtering keeps texels unblended: 4 x 4 texels over 64 x 64 pixels give each
        // texel 16 x 16 pixels, so a sample such as (30, 10) lies well inside one texel and reads
        // its plain colour.
        texture.setAliasTexParameters();
        texture.drawInRect(Rect(0, 0, 64, 64));
    }
};

TEST_F(TextureFormatsTest, PvrVersion2LoadsItsLevelsFromPlainCczAndGzipFiles) {
    // One image in three wrappings. The same expectations run for each, so unwrapping must not
    // change the size, the levels or the row order.
    for (const char* name : {"rgba8888_v2.pvr", "rgba8888_v2.pvr.CCZ", "rgba8888_v2.pvr.gz"}) {
        SCOPED_TRACE(name);
        Texture2D texture;
        ASSERT_TRUE(texture.initWithPVRFile(fixture(name).c_str()));
        EXPECT_EQ(texture.getPixelFormat(), PF::RGBA8888);
        EXPECT_EQ(texture.getPixelsWide(), 4u);
        EXPECT_EQ(texture.getPixelsHigh(), 4u);
        EXPECT_TRUE(texture.getContentSizeInPixels().equals(Size(4, 4)));
        EXPECT_FLOAT_EQ(texture.getMaxS(), 1.0f);
        EXPECT_TRUE(texture.hasMipmaps());
        EXPECT_FALSE(texture.hasPremultipliedAlpha());
        drawWhole(texture);
        // pixelNear counts y from the top of the frame, whereas drawInRect places its rectangle
        // from the bottom left. That is why the 2 x 2 drawing at the origin is read at (0, 63)
        // below.
        EXPECT_TRUE(pixelNear(gl(), 30, 10, {255, 0, 0, 255}));  // first rows at the top
        EXPECT_TRUE(pixelNear(gl(), 30, 50, {0, 0, 255, 255}));
        // The smaller levels were uploaded too: a 4 x 4 drawn into 2 x 2 pixels takes level 1.
        glClear(GL_COLOR_BUFFER_BIT);
        // glTexParameteri acts on the bound texture, so the bind must come first; doing it through
        // the state cache keeps the cache's record in step with the GL. Shrinking 4 texels to 2
        // pixels gives level log2(4 / 2) = 1, the green one.
        ccGLBindTexture2D(texture.getName());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        texture.drawInRect(Rect(0, 0, 2, 2));
        EXPECT_TRUE(pixelNear(gl(), 0, 63, {0, 255, 0, 255}));
    }

    // The premultiplied flag of PVR files is the class-wide setting.
    Texture2D::PVRImagesHavePremultipliedAlpha(true);
    Texture2D premultiplied;
    ASSERT_TRUE(premultiplied.initWithPVRFile(fixture("rgba8888_v2.pvr").c_str()));
    EXPECT_TRUE(premultiplied.hasPremultipliedAlpha());
    // The flag is static and outlives both the texture and the test, so it is put back for the PVR
    // loads that follow.
    Texture2D::PVRImagesHavePremultipliedAlpha(false);

    // Through the cache, an upper-case extension goes to the PVR loader as well.
    Texture2D* cached = TextureCache::getInstance()->addImage(fixture("rgba8888_v2.pvr.CCZ").c_str());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getPixelsWide(), 4u);
    // Both entry points must share one cache key: the general loader and the PVR loader return the
    // same object for the same path, not a second copy.
    EXPECT_EQ(TextureCache::getInstance()->addPVRImage(fixture("rgba8888_v2.pvr.CCZ").c_str()), cached);
}

TEST_F(TextureFormatsTest, PvrtcLevelsFollowTheBlockRulesWithoutAnUpload) {
    unsigned char* raw = nullptr;
    const int length = ZipUtils::ccInflateGZipFile(fixture("pvrtc4_512_v2.pvr.gz").c_str(), &raw);
    ASSERT_GT(length, 0);
    // The inflated buffer belongs to the caller. It must live as long as the level table is used,
    // since the level addresses point into it.
    std::unique_ptr<unsigned char[]> data(raw);

    Retained<TexturePVR> pvr(newAutoreleased<TexturePVR>());
    // Without PVRTC support the type is unknown.
    EXPECT_FALSE(pvr->unpackPVRData(data.get(), static_cast<unsigned>(length)));

    // The switch can be forced whatever the GL offers, because unpacking only parses. The same
    // object is used again after its refusal, so a failed unpack must leave it usable.
    Configuration::getInstance()->setSupportsPVRTC(true);
    ASSERT_TRUE(pvr->unpackPVRData(data.get(), static_cast<unsigned>(length)));
    EXPECT_EQ(pvr->getFormat(), PF::PVRTC4);
    EXPECT_TRUE(pvr->hasAlpha());
    ASSERT_EQ(pvr->getNumberOfMipmaps(), 10u);
    // PVRTC4 stores 4 bits a pixel in 4 x 4 blocks of 8 bytes, with at least 2 x 2 blocks a level.
    // The 512 level takes 512 * 512 / 2 = 131072 bytes; size 8 takes exactly 2 x 2 blocks, 32
    // bytes, and sizes 4, 2 and 1 are held at that minimum.
    const unsigned int sizes[] = {131072, 32768, 8192, 2048, 512, 128, 32, 32, 32, 32};
    // The levels follow the 52-byte header without gaps, so each address is the previous one plus
    // the previous length.
    const unsigned char* expected = data.get() + 52;
    for (unsigned int i = 0; i < 10; ++i) {
        EXPECT_EQ(pvr->getMipmap(i).len, sizes[i]) << "level " << i;
        EXPECT_EQ(pvr->getMipmap(i).address, expected) << "level " << i;
        expected += sizes[i];
    }
}

TEST_F(TextureFormatsTest, PvrSizeRulesVersion3MetadataAndBrokenFiles) {
    Configuration* conf = Configuration::getInstance();
    // Both states are forced so that the outcome does not depend on the GL in use. The second load
    // reuses the texture that was refused, so a failed init must not block a later one.
    conf->setSupportsNPOT(false);
    Texture2D npot;
    EXPECT_FALSE(npot.initWithPVRFile(fixture("npot_v2.pvr").c_str()));
    conf->setSupportsNPOT(true);
    ASSERT_TRUE(npot.initWithPVRFile(fixture("npot_v2.pvr").c_str()));
    EXPECT_EQ(npot.getPixelsWide(), 3u);
    EXPECT_FALSE(npot.hasMipmaps());

    Texture2D v3;
    ASSERT_TRUE(v3.initWithPVRFile(fixture("rgba8888_v3.pvr").c_str()));
    EXPECT_EQ(v3.getPixelsWide(), 2u);
    EXPECT_TRUE(v3.hasMipmaps());
    drawWhole(v3);
    EXPECT_TRUE(pixelNear(gl(), 32, 32, {0, 255, 0, 255}));

    // The level table of a version 3 file starts after its metadata and stops at 16 levels.
    std::string bytes;
    ASSERT_TRUE(os::readFile(fixture("rgba8888_v3.pvr"), bytes));
    // This pointer and the level addresses point into the string, and the next readFile replaces
    // its contents. All checks on one file must therefore come before the next file is read.
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    Retained<TexturePVR> pvr(newAutoreleased<TexturePVR>());
    ASSERT_TRUE(pvr->unpackPVRData(data, static_cast<unsigned>(bytes.size())));
    ASSERT_EQ(pvr->getNumberOfMipmaps(), 2u);
    // 52 bytes of header and 12 of metadata come before level 0. The 2 x 2 RGBA level then takes 2
    // * 2 * 4 = 16 bytes and the 1 x 1 level takes 4.
    EXPECT_EQ(pvr->getMipmap(0).address, data + 52 + 12);
    EXPECT_EQ(pvr->getMipmap(0).len, 16u);
    EXPECT_EQ(pvr->getMipmap(1).len, 4u);
    ASSERT_TRUE(os::readFile(fixture("manylevels_v3.pvr"), bytes));
    ASSERT_TRUE(pvr->unpackPVRData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned>(bytes.size())));
    EXPECT_EQ(pvr->getNumberOfMipmaps(), 16u);
    EXPECT_EQ(pvr->getFormat(), PF::RGB565);

    // A data length beyond the file is cut to what the file holds.
    ASSERT_TRUE(os::readFile(fixture("overlong_v2.pvr"), bytes));
    ASSERT_TRUE(pvr->unpackPVRData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned>(bytes.size())));
    // The same object held 16 levels a moment ago, so a count of 1 also shows that each unpack
    // starts a fresh table.
    ASSERT_EQ(pvr->getNumberOfMipmaps(), 1u);
    EXPECT_EQ(pvr->getMipmap(0).len, 16u);

    for (const char* name : {"badmeta_v3.pvr", "unknown_v3.pvr", "missing.pvr", "rgb24.tga"}) {
        Texture2D texture;
        EXPECT_FALSE(texture.initWithPVRFile(fixture(name).c_str())) << name;
        // Name 0 means that the refused load left no GL texture behind.
        EXPECT_EQ(texture.getName(), 0u) << name;
    }
    EXPECT_EQ(TextureCache::getInstance()->addImage(fixture("badmeta_v3.pvr").c_str()), nullptr);
}

TEST_F(TextureFormatsTest, Etc1BlocksDecodeToTheirReferenceColours) {
    std::string bytes;
    ASSERT_TRUE(os::readFile(fixture("etc1_4x4.pkm"), bytes));
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(TextureETC::decodePKM(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h, rgb));
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 4);
    // Individual mode: bases (170, 85, 34) for columns 0-1 with table {9, 29} and (51, 204, 255)
    // for columns 2-3 with table {24, 80}; pixel indices 0 +a, 1 +b, 2 -a, 3 -b.
    auto at = [&](int x, int y) {
        // The lambda captures by reference, so it reads whichever file was decoded last. With w =
        // 5, pixel (4, 3) starts at byte (3 * 5 + 4) * 3 = 57.
        const unsigned char* p = &rgb[(y * w + x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 3>{179, 94, 43}));   // index 0
    EXPECT_EQ(at(0, 1), (std::array<int, 3>{161, 76, 25}));   // index 2
    EXPECT_EQ(at(0, 2), (std::array<int, 3>{199, 114, 63}));  // index 1
    EXPECT_EQ(at(0, 3), (std::array<int, 3>{141, 56, 5}));    // index 3
    EXPECT_EQ(at(1, 0), (std::array<int, 3>{199, 114, 63}));  // index 1
    // Each channel is clamped on its own: 51 + 24 = 75 and 204 + 24 = 228, but 255 + 24 = 279
    // becomes 255. With -80 the red channel is the one that hits its limit: 51 - 80 becomes 0,
    // next to 124 and 175.
    EXPECT_EQ(at(2, 0), (std::array<int, 3>{75, 228, 255}));  // index 0, clamped
    EXPECT_EQ(at(2, 1), (std::array<int, 3>{0, 124, 175}));   // index 3, clamped
    EXPECT_EQ(at(3, 0), (std::array<int, 3>{0, 124, 175}));   // index 3
    EXPECT_EQ(at(3, 3), (std::array<int, 3>{75, 228, 255}));

    // Differential mode, flipped: rows 0-1 take (165, 82, 255) with table {2, 8}, rows 2-3 take
    // (140, 99, 255) with table {47, 183}.
    ASSERT_TRUE(os::readFile(fixture("etc1_diff.pkm"), bytes));
    ASSERT_TRUE(TextureETC::decodePKM(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h, rgb));
    EXPECT_EQ(at(3, 0), (std::array<int, 3>{167, 84, 255}));
    EXPECT_EQ(at(1, 1), (std::array<int, 3>{167, 84, 255}));
    // 140 + 47 = 187 and 99 + 47 = 146, while blue stays at 255. Row 1 above still used the first
    // table, which puts the split between rows 1 and 2.
    EXPECT_EQ(at(1, 2), (std::array<int, 3>{187, 146, 255}));
    EXPECT_EQ(at(0, 3), (std::array<int, 3>{0, 0, 72}));  // index 3: -183

    // Encoded width 8 with width 5 keeps one pixel of the second block column.
    ASSERT_TRUE(os::readFile(fixture("etc1_5x4.pkm"), bytes));
    ASSERT_TRUE(TextureETC::decodePKM(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h, rgb));
    EXPECT_EQ(w, 5);
    // The padding columns are dropped: 5 * 4 * 3 = 60 bytes, not the 96 of the encoded width 8.
    // This is an ASSERT because the reads below go up to the last byte.
    ASSERT_EQ(rgb.size(), 5u * 4 * 3);
    EXPECT_EQ(at(4, 0), (std::array<int, 3>{167, 84, 255}));
    EXPECT_EQ(at(4, 3), (std::array<int, 3>{0, 0, 72}));

    for (const char* name : {"etc1_bad_width.pkm", "etc1_short.pkm", "rgb24.tga"}) {
        ASSERT_TRUE(os::readFile(fixture(name), bytes));
        EXPECT_FALSE(TextureETC::decodePKM(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h, rgb))
            << name;
    }
}

TEST_F(TextureFormatsTest, EtcTexturesDrawAndComeThroughTheCache) {
    Texture2D texture;
    ASSERT_TRUE(texture.initWithETCFile(fixture("etc1_5x4.pkm").c_str()));
    EXPECT_EQ(texture.getPixelsWide(), 5u);
    EXPECT_EQ(texture.getPixelsHigh(), 4u);
    EXPECT_TRUE(texture.hasPremultipliedAlpha());
    // Must be read straight after the load, since the drawing below binds the texture again.
    EXPECT_EQ(ccGLStateCacheSnapshot().boundTextures[0], 0);  // the loader unbinds
    texture.setAliasTexParameters();
    texture.drawInRect(Rect(0, 0, 50, 40));  // 10 x 10 frame pixels per texel
    // The rectangle fills the lowest 40 rows, which are rows 24 to 63 counted from the top. Texel
    // (0, 0) thus covers x 0 to 9 and y 24 to 33, and the sample sits in its middle.
    EXPECT_TRUE(pixelNear(gl(), 5, 29, {179, 94, 43, 255}));  // texel (0, 0)
    EXPECT_TRUE(pixelNear(gl(), 45, 59, {0, 0, 72, 255}));    // texel (4, 3)

    Texture2D bad;
    EXPECT_FALSE(bad.initWithETCFile(fixture("etc1_bad_width.pkm").c_str()));
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* cached = cache->addImage(fixture("etc1_4x4.pkm").c_str());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cache->addETCImage(fixture("etc1_4x4.pkm").c_str()), cached);
}

// The expected outcome for one file. An empty pixel list also demands a null imageData, and the
// sizes are compared for refused files too, apart from the one with the compressed status.
struct TgaCase {
    const char* name;
    int status;
    int width, height, depth;
    std::vector<unsigned char> pixels;  // empty: no pixel data
};

TEST(TGA, FilesLoadToTheirPixelsOrStatus) {
    // The flipped file lists the same four pixels as rgb24.tga with the two rows swapped, and both
    // must end with flipped at 0. The short run-length file still loads, with a last byte of 0
    // where rle24.tga has 255.
    const TgaCase cases[] = {
        {"rgb24.tga", TGA_OK, 2, 2, 24, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}},
        {"rgb24_flipped.tga", TGA_OK, 2, 2, 24, {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}},
        {"rgba32.tga", TGA_OK, 2, 1, 32, {30, 20, 10, 40, 70, 60, 50, 80}},
        {"grey8.tga", TGA_OK, 3, 1, 8, {0, 128, 255}},
        {"rle24.tga", TGA_OK, 5, 1, 24, {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"rle24_short.tga", TGA_OK, 5, 1, 24, {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0}},
        {"mapped.tga", TGA_ERROR_INDEXED_COLOR, 2, 2, 8, {}},
        {"negative.tga", TGA_ERROR_MEMORY, -1, 2, 24, {}},
        {"overflow.tga", TGA_ERROR_MEMORY, 32767, 32767, 32, {}},
        {"short.tga", TGA_ERROR_READING_FILE, 2, 2, 24, {}},
        {"rgba8888_v2.pvr", TGA_ERROR_COMPRESSED_FILE, 0, 0, 0, {}},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        tImageTGA* tga = tgaLoad(fixture(c.name).c_str());
        ASSERT_NE(tga, nullptr);
        EXPECT_EQ(tga->status, c.status);
        // The file behind this status is a PVR, whose bytes give no meaningful TGA size. Elsewhere
        // the header fields must be filled in even when the file is refused: negative.tga keeps
        // its width of -1.
        if (c.status != TGA_ERROR_COMPRESSED_FILE) {
            EXPECT_EQ(tga->width, c.width);
            EXPECT_EQ(tga->height, c.height);
            EXPECT_EQ(tga->pixelDepth, c.depth);
        }
        if (c.pixels.empty()) {
            EXPECT_EQ(tga->imageData, nullptr);  // refused before anything was allocated
        } else {
            ASSERT_NE(tga->imageData, nullptr);
            EXPECT_EQ(std::vector<unsigned char>(tga->imageData, tga->imageData + c.pixels.size()), c.pixels);
            EXPECT_EQ(tga->flipped, 0);
        }
        tgaDestroy(tga);
    }
    // A file that cannot be opened gives null instead of a struct with an error status, so callers
    // need both checks. Destroying null must do nothing.
    EXPECT_EQ(tgaLoad(fixture("missing.tga").c_str()), nullptr);
    tgaDestroy(nullptr);

    // Headers shorter than their fields.
    tImageTGA info;
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3, 0, 24, 0x20};
    // Fields are filled as far as the bytes reach. Two bytes end before the type at offset 2, 16
    // include type and size but not the depth at offset 16, and 17 still lack the descriptor,
    // whose bit 0x20 sets flipped.
    EXPECT_FALSE(tgaLoadHeader(header, 2, &info));
    EXPECT_FALSE(tgaLoadHeader(header, 16, &info));
    EXPECT_EQ(info.type, 2);
    EXPECT_FALSE(tgaLoadHeader(header, 17, &info));
    EXPECT_EQ(info.pixelDepth, 24);
    ASSERT_TRUE(tgaLoadHeader(header, 18, &info));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.flipped, 1);
}

// Crafted headers: refused from what they claim, before any pixel buffer exists.
TEST(TGA, CraftedHeadersAreRefusedBeforeAnyAllocation) {
    // Builds an 18-byte header, zero except for type, size and depth. Sizes are little-endian:
    // 8192 is 0x2000 and gives the bytes 0x00, 0x20.
    auto header = [](unsigned char type, int width, int height, unsigned char depth) {
        std::string bytes(18, '\0');
        bytes[2] = static_cast<char>(type);
        bytes[12] = static_cast<char>(width & 0xff);
        bytes[13] = static_cast<char>(width >> 8);
        bytes[14] = static_cast<char>(height & 0xff);
        bytes[15] = static_cast<char>(height >> 8);
        bytes[16] = static_cast<char>(depth);
        return bytes;
    };
    struct Case {
        const char* name;
        // A string with its own length, because the header is mostly zero bytes and a C string
        // would end at the first one.
        std::string bytes;
        int status;
    };
    const std::string pixels40(5, '\x7f');
    // Type 2 is raw and 10 run-length encoded. A packet byte with its top bit set repeats one
    // pixel (low 7 bits + 1) times: 0x81 means 2 and 0xff means 128, the longest run. The raw
    // 40-bit and 12-bit cases carry all their bytes (2 * 12 bits = 3 bytes), so the depth alone
    // must refuse them. 32767 * 16383 * 4 = 2,147,287,044 still fits a signed int, so an overflow
    // check alone would let it pass.
    const Case cases[] = {
        // A run of two 40-bit pixels: more than a pixel's four bytes.
        {"run of 40-bit pixels", header(10, 2, 1, 40) + "\x81" + pixels40, TGA_ERROR_MEMORY},
        {"raw 40-bit pixels", header(2, 1, 1, 40) + pixels40, TGA_ERROR_MEMORY},
        {"12-bit pixels", header(2, 2, 1, 12) + std::string(3, '\0'), TGA_ERROR_MEMORY},
        // Nearly 2 GiB claimed by a bare header: more pixels than images may have.
        {"2 GiB header alone", header(2, 32767, 16383, 32), TGA_ERROR_MEMORY},
        // 256 MiB within the pixel cap claimed by a bare header, raw and run-length encoded.
        {"raw header alone", header(2, 8192, 8192, 32), TGA_ERROR_READING_FILE},
        {"run-length header alone", header(10, 8192, 8192, 32), TGA_ERROR_READING_FILE},
        // 129 pixels need two run-length packets.
        {"one packet for 129 pixels", header(10, 129, 1, 24) + "\xff" + std::string(3, '\x10'), TGA_ERROR_READING_FILE},
    };
    vorta::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tImageTGA* tga = tgaLoad(dir.write("crafted.tga", c.bytes).c_str());
        ASSERT_NE(tga, nullptr);
        EXPECT_EQ(tga->status, c.status);
        EXPECT_EQ(tga->imageData, nullptr);
        tgaDestroy(tga);
    }
    // Under a smaller cap: whole data over it is refused; at it, and 128 pixels from one packet, load.
    vorta::test::ScopedSetting cap("gfx.maxImagePixels", 190);
    // The cap is inclusive: 20 * 10 = 200 pixels is over 190 even with all 600 bytes present,
    // while 19 * 10 = 190 loads.
    const std::pair<std::string, int> capped[] = {
        {header(2, 20, 10, 24) + std::string(600, '\x10'), TGA_ERROR_MEMORY},
        {header(2, 19, 10, 24) + std::string(570, '\x10'), TGA_OK},
        {header(10, 128, 1, 24) + "\xff" + std::string(3, '\x10'), TGA_OK},
    };
    for (const auto& [bytes, status] : capped) {
        tImageTGA* tga = tgaLoad(dir.write("capped.tga", bytes).c_str());
        ASSERT_NE(tga, nullptr);
        EXPECT_EQ(tga->status, status);
        if (status == TGA_OK) {
            ASSERT_NE(tga->imageData, nullptr);
            // Checking the very last byte, 19 * 10 * 3 - 1 = 569 for the raw image and 383 for the
            // run, shows that the buffer was filled to its end.
            EXPECT_EQ(tga->imageData[tga->width * tga->height * 3 - 1], 0x10);
        } else {
            EXPECT_EQ(tga->imageData, nullptr);
        }
        tgaDestroy(tga);
    }
}

}  // namespace
