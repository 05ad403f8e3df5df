// Image: decoding PNG, JPEG, TIFF and WebP by content, raw pixels, saving, and the clean failures
// of malformed or oversized input.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <array>
#include <cstring>
#include <thread>

#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"
#include "os/gfx/ImageCodec.h"
#include "tessera/platform/Image.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/textures/TextureTestSupport.h"

using namespace tessera;
using texture_test::makePixels;
using Px = std::array<std::uint8_t, 4>;

namespace {

// Assumes four bytes per pixel with the top row first, and does no range check, so x and y must
// lie inside the image. The index is computed in size_t.
Px pixelOf(const Image& image, int x, int y) {
    const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(Px got, Px want, int tolerance) {
    // All four channels count, alpha included; the first one that is off by more than the
    // tolerance fails the comparison, and the message shows both whole pixels.
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(got[i]) - int(want[i])) > tolerance)
            return ::testing::AssertionFailure() << "(" << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << ","
                                                 << int(got[3]) << ") is not (" << int(want[0]) << "," << int(want[1])
                                                 << "," << int(want[2]) << "," << int(want[3]) << ")";
    return ::testing::AssertionSuccess();
}

// Four pixels with different alphas: opaque red, half green, quarter blue, clear.
std::vector<std::uint8_t> alphaPixels() {
    // The colours are straight, not multiplied by alpha. Row 0 holds red and green, row 1 blue and
    // the clear pixel, whose leftover 90s show whether premultiplying clears them.
    return makePixels(2, 2, [](int x, int y) {
        static const Px px[4] = {{255, 0, 0, 255}, {0, 200, 0, 128}, {0, 0, 200, 64}, {90, 90, 90, 0}};
        return px[y * 2 + x];
    });
}

// A smooth opaque gradient, so a JPEG round trip stays close.
std::vector<std::uint8_t> gradient(int w, int h) {
    // Both sides must be at least 2, since the divisors are w - 1 and h - 1. The division
    // truncates: at x = 2 of width 5, 2 * 255 / 4 gives 127.
    return makePixels(w, h, [w, h](int x, int y) {
        return Px{static_cast<std::uint8_t>(x * 255 / (w - 1)), static_cast<std::uint8_t>(y * 255 / (h - 1)), 128, 255};
    });
}

// Gentle slopes, which JPEG keeps within a few levels.
std::vector<std::uint8_t> soft(int w, int h) {
    // Red and green run from 60 to 160, away from the ends of the range, and both sides must again
    // be at least 2. At x = 15 of width 16 red is 60 + 15 * 100 / 15 = 160.
    return makePixels(w, h, [w, h](int x, int y) {
        return Px{static_cast<std::uint8_t>(60 + x * 100 / (w - 1)), static_cast<std::uint8_t>(60 + y * 100 / (h - 1)), 128,
                  255};
    });
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Leaves the size arguments at their defaults, because encoded files carry their own dimensions;
// raw pixels need the full call.
bool decode(Image& image, const std::vector<std::uint8_t>& bytes, Image::Format format) {
    return image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()), format);
}

// A TIFF file with `samples` per pixel (3, or 4 with unassociated alpha) written by libtiff.
std::vector<std::uint8_t> tiffFile(const vorta::test::TempDir& dir, const std::vector<std::uint8_t>& rgba, int w, int h,
                                   int samples) {
    // The file is written to the temporary directory and read back as bytes, so the decoder is fed
    // from memory like the other formats.
    const std::string path = dir.file("image.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Marking the fourth sample as unassociated alpha says that the colours are not yet multiplied
    // by it, which leaves that step to the decoder.
    if (samples == 4) {
        std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // One row holds w * samples bytes. The copy below takes the first `samples` bytes of each RGBA
    // pixel, so with 3 the alpha is dropped.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * samples);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            std::memcpy(&row[x * samples], &rgba[(static_cast<std::size_t>(y) * w + x) * 4], samples);
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    // Closing writes out the buffered data and the directory of tags, so it has to happen before
    // the file is read.
    TIFFClose(tif);
    std::string bytes;
    EXPECT_TRUE(os::readFile(path, bytes));
    return bytesOf(bytes);
}

TEST(Image, EmptyInputAndRawData) {
    Image image;
    const unsigned char one = 1;
    // A valid pointer with length 0 and a null pointer with a positive length are both refused.
    EXPECT_FALSE(image.initWithImageData(&one, 0, Image::Format::PNG));
    EXPECT_FALSE(image.initWithImageData(nullptr, 10, Image::Format::PNG));
    std::vector<std::uint8_t> raw(16);
    for (int i = 0; i < 16; ++i) raw[i] = static_cast<std::uint8_t>(i * 3);
    // The buffer is fine here; the zero width alone makes the call fail.
    EXPECT_FALSE(image.initWithImageData(raw.data(), 16, Image::Format::RAW_DATA, 0, 2, 8));
    EXPECT_EQ(image.getData(), nullptr);  // a failed init leaves the image as it was

    // 2 x 2 pixels at four bytes each are exactly the 16 bytes given.
    ASSERT_TRUE(image.initWithImageData(raw.data(), 16, Image::Format::RAW_DATA, 2, 2, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    // Equal bytes at a different address show that the image keeps its own copy, so the caller may
    // free its buffer.
    EXPECT_EQ(std::memcmp(image.getData(), raw.data(), 16), 0);
    EXPECT_NE(image.getData(), raw.data());
}

TEST(Image, PngWithAlphaDecodesPremultipliedWhateverTheFormatCode) {
    // The temporary pixel vector lives until the end of this statement, so its data pointer is
    // good for the whole encode call.
    auto png = os::gfx::encodePngPixels(2, 2, 4, alphaPixels().data());
    // The same PNG bytes are passed under three format codes, and all must decode alike, because
    // here the content decides.
    for (Image::Format format : {Image::Format::PNG, Image::Format::JPG, Image::Format::OTHER}) {
        Image image;
        ASSERT_TRUE(decode(image, png, format));
        EXPECT_EQ(image.getWidth(), 2);
        EXPECT_TRUE(image.hasAlpha());
        EXPECT_TRUE(image.isPremultipliedAlpha());
        EXPECT_EQ(image.getBitsPerComponent(), 8);
        EXPECT_TRUE(near(pixelOf(image, 0, 0), {255, 0, 0, 255}, 0));
        // Premultiplying gives 200 * 128 / 255, about 100; a tolerance of 1 allows for either way
        // of rounding. For the blue pixel 200 * 64 / 255 is about 50.
        EXPECT_TRUE(near(pixelOf(image, 1, 0), {0, 100, 0, 128}, 1));
        EXPECT_TRUE(near(pixelOf(image, 0, 1), {0, 0, 50, 64}, 1));
        // With alpha 0 the stored 90s must become 0 exactly, hence no tolerance.
        EXPECT_TRUE(near(pixelOf(image, 1, 1), {0, 0, 0, 0}, 0));
    }
}

TEST(Image, JpegAndOpaquePngDecodeWithFullAlpha) {
    auto pixels = soft(16, 8);
    std::vector<std::uint8_t> rgb;
    // Copies three bytes out of every four, leaving out alpha, because the encoders below take
    // tightly packed RGB.
    for (std::size_t i = 0; i < pixels.size(); i += 4) rgb.insert(rgb.end(), &pixels[i], &pixels[i] + 3);
    Image jpeg;
    ASSERT_TRUE(decode(jpeg, os::gfx::encodeJpegPixels(16, 8, rgb.data(), 1.0), Image::Format::JPG));
    EXPECT_FALSE(jpeg.isPremultipliedAlpha());
    // JPEG stores no alpha, yet the decoded image is RGBA with alpha 255, so it reports an alpha
    // channel without being premultiplied.
    EXPECT_TRUE(jpeg.hasAlpha());
    EXPECT_EQ(jpeg.getWidth(), 16);
    EXPECT_EQ(jpeg.getHeight(), 8);
    // Columns raise red and rows raise green, so the two opposite corners would catch a swapped
    // axis or channel. The tolerance of 8 covers the JPEG loss.
    EXPECT_TRUE(near(pixelOf(jpeg, 15, 0), {160, 60, 128, 255}, 8));
    EXPECT_TRUE(near(pixelOf(jpeg, 0, 7), {60, 160, 128, 255}, 8));

    Image png;
    // The same RGB bytes as PNG must come back exactly, since PNG is lossless.
    ASSERT_TRUE(decode(png, os::gfx::encodePngPixels(16, 8, 3, rgb.data()), Image::Format::PNG));
    EXPECT_FALSE(png.isPremultipliedAlpha());
    EXPECT_TRUE(near(pixelOf(png, 15, 7), {160, 160, 128, 255}, 0));
}

TEST(Image, TiffAndWebPDecodeToTheirPixels) {
    vorta::test::TempDir dir;
    auto pixels = alphaPixels();
    Image tiff;
    ASSERT_TRUE(decode(tiff, tiffFile(dir, pixels, 2, 2, 4), Image::Format::TIFF));
    // TIFF with alpha comes out premultiplied like PNG, with the same expected values.
    EXPECT_TRUE(tiff.isPremultipliedAlpha());
    EXPECT_TRUE(near(pixelOf(tiff, 0, 0), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(pixelOf(tiff, 1, 0), {0, 100, 0, 128}, 1));
    EXPECT_TRUE(near(pixelOf(tiff, 0, 1), {0, 0, 50, 64}, 1));

    auto opaque = gradient(5, 3);
    Image rgbTiff;
    // The TIFF is passed as PNG on purpose: here too the content decides, not the format code.
    ASSERT_TRUE(decode(rgbTiff, tiffFile(dir, opaque, 5, 3, 3), Image::Format::PNG));
    EXPECT_FALSE(rgbTiff.isPremultipliedAlpha());
    // At the last column and row both slopes reach 255; the next probe, x = 2 of width 5, checks
    // the truncated 127.
    EXPECT_TRUE(near(pixelOf(rgbTiff, 4, 2), {255, 255, 128, 255}, 0));
    EXPECT_TRUE(near(pixelOf(rgbTiff, 2, 0), {127, 0, 128, 255}, 0));

    std::uint8_t* encoded = nullptr;
    // The stride is 8 bytes, two pixels of four. The encoder allocates the output itself and
    // returns 0 on failure.
    std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), 2, 2, 8, &encoded);
    ASSERT_GT(size, 0u);
    // The bytes are copied into a vector first, so the encoder's buffer can go straight back to
    // the library that allocated it.
    std::vector<std::uint8_t> webp(encoded, encoded + size);
    WebPFree(encoded);
    Image image;
    ASSERT_TRUE(decode(image, webp, Image::Format::WEBP));
    EXPECT_FALSE(image.isPremultipliedAlpha());  // straight alpha
    // Twelve bytes are the first three pixels; the fourth is checked below for its alpha alone.
    EXPECT_EQ(std::memcmp(image.getData(), pixels.data(), 12), 0);  // the clear pixel's colour may go
    EXPECT_EQ(pixelOf(image, 1, 1)[3], 0);
    Image notWebP;
    // The WebP code is not matched by content: under it, a good PNG is refused.
    EXPECT_FALSE(decode(notWebP, os::gfx::encodePngPixels(2, 2, 4, pixels.data()), Image::Format::WEBP));
}

TEST(Image, SavedFilesDecodeBack) {
    vorta::test::TempDir dir;
    Image source;
    auto opaque = soft(16, 16);
    // The length of 1 is accepted because raw pixels are measured by their dimensions, so the
    // buffer must really hold 16 x 16 x 4 = 1024 bytes.
    ASSERT_TRUE(source.initWithImageData(opaque.data(), 1, Image::Format::RAW_DATA, 16, 16, 8));

    struct Case {
        const char* name;
        bool toRGB;
        int tolerance;
    };
    // The extension picks the file type, whichever value toRGB has. The PNG rows must come back
    // exactly; the JPEG rows may differ by 8 levels.
    for (const Case& c : {Case{"a.png", false, 0}, Case{"b.png", true, 0}, Case{"c.jpg", true, 8}, Case{"d.jpeg", false, 8}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(source.saveToFile(dir.file(c.name).c_str(), c.toRGB));
        std::string bytes;
        ASSERT_TRUE(os::readFile(dir.file(c.name), bytes));
        // Bytes 1 to 3 of a PNG signature are the letters PNG, so this looks at what was really
        // written and not at the name.
        const bool isPng = bytes.compare(1, 3, "PNG") == 0;
        EXPECT_EQ(isPng, std::string(c.name).find(".png") != std::string::npos);
        Image back;
        // PNG is passed even for the JPEG files, which works because the decoder goes by content.
        ASSERT_TRUE(back.initWithImageFile(dir.file(c.name).c_str(), Image::Format::PNG));
        for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {7, 9}, {15, 15}})
            EXPECT_TRUE(near(pixelOf(back, x, y), pixelOf(source, x, y), c.tolerance)) << x << "," << y;
    }

    // A PNG with alpha keeps it; written as RGB it becomes opaque.
    Image translucent;
    auto pixels = alphaPixels();
    ASSERT_TRUE(translucent.initWithImageData(pixels.data(), 1, Image::Format::RAW_DATA, 2, 2, 8));
    ASSERT_TRUE(translucent.saveToFile(dir.file("alpha.png").c_str(), false));
    ASSERT_TRUE(translucent.saveToFile(dir.file("rgb.png").c_str(), true));
    Image withAlpha, withoutAlpha;
    ASSERT_TRUE(withAlpha.initWithImageFile(dir.file("alpha.png").c_str(), Image::Format::PNG));
    ASSERT_TRUE(withoutAlpha.initWithImageFile(dir.file("rgb.png").c_str(), Image::Format::PNG));
    // Loading premultiplies a PNG that has alpha, although the source image held straight pixels.
    EXPECT_TRUE(withAlpha.isPremultipliedAlpha());
    EXPECT_EQ(pixelOf(withAlpha, 1, 0)[3], 128);
    EXPECT_FALSE(withoutAlpha.isPremultipliedAlpha());
    // Writing as RGB drops alpha without applying it, so green stays 200 and does not become 100.
    EXPECT_TRUE(near(pixelOf(withoutAlpha, 1, 0), {0, 200, 0, 255}, 0));

    // Failures are reported: a missing folder, a folder in the way, an empty image.
    EXPECT_FALSE(source.saveToFile(dir.file("missing/e.png").c_str(), false));
    EXPECT_FALSE(source.saveToFile(dir.file("missing/e.jpg").c_str(), true));
    // A failed save must not create the missing folder on the way.
    EXPECT_FALSE(os::fileExists(dir.file("missing")));
    // A directory now occupies the target name, so the file cannot be written there.
    ASSERT_TRUE(os::createDirectories(dir.file("taken.png")));
    EXPECT_FALSE(source.saveToFile(dir.file("taken.png").c_str(), false));
    EXPECT_FALSE(Image().saveToFile(dir.file("empty.png").c_str(), false));
}

TEST(Image, MalformedTruncatedAndOversizedFilesFailCleanly) {
    auto png = os::gfx::encodePngPixels(16, 8, 4, gradient(16, 8).data());
    auto rgb = std::vector<std::uint8_t>(16 * 8 * 3, 77);
    auto jpeg = os::gfx::encodeJpegPixels(16, 8, rgb.data(), 0.9);
    vorta::test::TempDir dir;
    auto tiff = tiffFile(dir, gradient(16, 8), 16, 8, 3);

    // A PNG header claiming 20000 x 20000 with its CRC intact and nothing after it.
    std::vector<std::uint8_t> huge(png.begin(), png.begin() + 33);
    // PNG stores its integers with the highest byte first, so i = 0 takes the top eight bits.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // Width and height are the first two fields of the header data, at 8 + 4 + 4 = 16 and at 20.
    put32(16, 20000);
    put32(20, 20000);
    // The checksum covers the chunk's type and data, bytes 12 to 28, but not its length. It is
    // redone after the new dimensions are in, so that the file is not refused merely for a wrong
    // checksum.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= huge[i];
        // The mask is all ones when the lowest bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(29, ~crc);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"truncated jpeg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"truncated tiff", std::vector<std::uint8_t>(tiff.begin(), tiff.begin() + 40)},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"text", bytesOf("this is not an image at all")},
        {"png claiming 20000x20000", huge},
    };
    for (const Case& c : cases) {
        // Each input is tried under every one of these codes, so whichever decoder is chosen must
        // fail and leave the image without data.
        for (Image::Format format : {Image::Format::PNG, Image::Format::JPG, Image::Format::TIFF, Image::Format::WEBP}) {
            Image image;
            EXPECT_FALSE(decode(image, c.bytes, format)) << c.what;
            EXPECT_EQ(image.getData(), nullptr) << c.what;
        }
    }

    // The pixel cap is a setting.
    Image capped;
    {
        // 16 * 8 is 128 pixels, so a cap of 127 is one too few for all three files.
        vorta::test::ScopedSetting cap("gfx.maxImagePixels", 16 * 8 - 1);
        EXPECT_FALSE(decode(capped, png, Image::Format::PNG));
        EXPECT_FALSE(decode(capped, jpeg, Image::Format::JPG));
        EXPECT_FALSE(decode(capped, tiff, Image::Format::TIFF));
    }
    // At exactly 128 the PNG decodes, so the limit itself is allowed. The same image object is
    // used again, which shows that earlier failures do not spoil it.
    vorta::test::ScopedSetting cap("gfx.maxImagePixels", 16 * 8);
    EXPECT_TRUE(decode(capped, png, Image::Format::PNG));
}

// A file read but not decoded says which file and why in one line; a missing file is the caller's.
TEST(Image, AFileThatDoesNotDecodeLogsItsNameAndTheDecodersReasonOnce) {
    auto png = os::gfx::encodePngPixels(16, 8, 4, gradient(16, 8).data());
    auto rgb = std::vector<std::uint8_t>(16 * 8 * 3, 77);
    auto jpeg = os::gfx::encodeJpegPixels(16, 8, rgb.data(), 0.9);
    vorta::test::TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Image::Format format;
        const char* reason;  // the start of the reason
    };
    const Case cases[] = {
        {"half.png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2), Image::Format::PNG, "PNG: "},
        {"half.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), Image::Format::JPG,
         "JPEG: "},
        {"notes.png", bytesOf("this is not an image at all"), Image::Format::PNG, "not a PNG, JPEG or TIFF file"},
        {"text.webp", bytesOf("this is not an image at all"), Image::Format::WEBP, "WebP: "},
        {"capped.png", png, Image::Format::PNG, "16x8 pixels is beyond the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cap of 100 is below the 128 pixels of capped.png; the other files get a generous one
        // so that they fail for their own reason.
        vorta::test::ScopedSetting cap("gfx.maxImagePixels", std::string(c.name) == "capped.png" ? 100 : 1 << 20);
        const std::string path = dir.write(c.name, std::string(c.bytes.begin(), c.bytes.end()));
        // The capture begins after the file has been written, so the single line expected below
        // comes from the load.
        vorta::test::ScopedLogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithFullPath(path.c_str(), c.format));
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        const std::string start = "Tessera: image " + path + " cannot be decoded: " + c.reason;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the decoder's message is left open.
        EXPECT_EQ(log.lines()[0].rfind(start, 0), 0u) << log.text();
    }
    vorta::test::ScopedLogCapture log;
    Image missing;
    EXPECT_FALSE(missing.initWithFullPath(dir.file("absent.png").c_str(), Image::Format::PNG));
    // Other log lines are allowed for an absent file, but not the message about decoding.
    EXPECT_EQ(log.text().find("cannot be decoded"), std::string::npos) << log.text();
}

TEST(Image, DecodingOnTwoThreadsAtOnceGivesTheSameResult) {
    auto pixels = gradient(200, 150);
    auto png = os::gfx::encodePngPixels(200, 150, 4, pixels.data());
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < pixels.size(); i += 4) rgb.insert(rgb.end(), &pixels[i], &pixels[i] + 3);
    auto jpeg = os::gfx::encodeJpegPixels(200, 150, rgb.data(), 0.8);

    Image reference;
    // The reference is decoded before any thread starts, so it cannot be affected by them.
    ASSERT_TRUE(decode(reference, jpeg, Image::Format::JPG));
    // The worker reports through its vector and makes no assertions. If its first round fails the
    // vector stays empty, and the checks after the join notice it.
    auto work = [&](std::vector<std::uint8_t>& out) {
        for (int round = 0; round < 20; ++round) {
            Image a, b;
            if (!decode(a, png, Image::Format::PNG) || !decode(b, jpeg, Image::Format::JPG)) return;
            // The gradient is opaque, so premultiplying changes nothing and the decoded PNG must
            // match the source bytes exactly.
            if (std::memcmp(a.getData(), pixels.data(), pixels.size()) != 0) return;
            out.assign(b.getData(), b.getData() + b.getDataLen());
        }
    };
    std::vector<std::uint8_t> first, second;
    // A thread copies its arguments unless they are wrapped, so std::ref is needed to fill the
    // vectors here. Each thread has its own vector, and the shared input is only read.
    std::thread one(work, std::ref(first));
    std::thread two(work, std::ref(second));
    // Both threads must finish before their vectors are read.
    one.join();
    two.join();
    // The sizes are compared first and fatally, because the memory comparison below reads
    // first.size() bytes from the reference.
    ASSERT_EQ(first.size(), static_cast<std::size_t>(reference.getDataLen()));
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::memcmp(first.data(), reference.getData(), first.size()), 0);
}

}  // namespace
