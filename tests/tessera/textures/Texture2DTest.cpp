// Texture2D: uploads in every pixel format, the limits, and drawing read back from the headless
// frame buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tessera/base/Create.h"
#include "tessera/base/Rect.h"
#include "tessera/config/Configuration.h"
#include "tessera/director/Director.h"
#include "tessera/platform/Image.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/textures/Texture2D.h"
#include "tests/tessera/textures/TextureTestSupport.h"

using namespace tessera;
using texture_test::makePixels;
using vorta::test::pixelNear;
using PF = Texture2D::PixelFormat;

namespace {

// Uploads small computed pixel blocks to Texture2D objects, then checks the reported properties,
// the colours read back from a 64 x 64 frame, or GL's own texture state. Raw pixels become an
// Image through rawImage, initWithImage or initWithData uploads them, and drawInRect puts them
// into the frame. GL counts y from the bottom and the read-back from the top, so expected rows are
// mirrored. The default alpha format is static state shared by all textures; it must be set before
// an upload, and TearDown restores it so that a later test starts from RGBA8888.
class Texture2DTest : public texture_test::TextureGLTest {
protected:
    void TearDown() override {
        Texture2D::setDefaultAlphaPixelFormat(PF::RGBA8888);
        TextureGLTest::TearDown();
    }
    // A raw image of w x h pixels.
    static Image* rawImage(const std::vector<std::uint8_t>& pixels, int w, int h) {
        // The image is autoreleased, so tests pass the pointer straight on and must not release
        // it.
        auto* image = newAutoreleased<Image>();
        // Raw data has no header, so size and bits per channel come from the caller. EXPECT is
        // used because gtest's ASSERT macros cannot stand in a function that returns a value;
        // after a failure the image is still returned.
        EXPECT_TRUE(image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), Image::Format::RAW_DATA,
                                             w, h, 8));
        return image;
    }
};

// Left half red, right half blue (straight, opaque).
std::vector<std::uint8_t> twoColours(int w, int h) {
    // The half is an integer division: width 8 gives columns 0..3 red and 4..7 blue, width 9 gives
    // four red and five blue columns.
    return makePixels(w, h, [w](int x, int) {
        return x < w / 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
}

// The 8 x 4 texture is drawn four times larger, so red covers frame columns 16..31 and blue
// 32..47. The samples at (8, 40) and (20, 20) lie left of and above the rectangle and must keep
// the black background.
TEST_F(Texture2DTest, DrawInRectShowsBothColoursWhereTheyBelong) {
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(rawImage(twoColours(8, 4), 8, 4)));
    EXPECT_EQ(texture.getPixelFormat(), PF::RGBA8888);
    EXPECT_EQ(texture.getPixelsWide(), 8u);
    EXPECT_EQ(texture.getPixelsHigh(), 4u);
    EXPECT_FLOAT_EQ(texture.getMaxS(), 1.0f);
    EXPECT_FLOAT_EQ(texture.getMaxT(), 1.0f);
    EXPECT_NE(texture.getName(), 0u);
    ASSERT_NE(texture.getShaderProgram(), nullptr);

    // Nearest sampling keeps linear filtering from mixing red and blue where the halves meet.
    texture.setAliasTexParameters();
    texture.drawInRect(Rect(16, 16, 32, 16));  // GL y up: rows 16..31 from the bottom
    // Top-left origin in the read-back: the rectangle covers rows 32..47.
    EXPECT_TRUE(pixelNear(gl(), 20, 40, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(gl(), 44, 40, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(gl(), 8, 40, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(gl(), 20, 20, {0, 0, 0, 255}));

    // drawAtPoint draws the texture at its pixel size.
    glClear(GL_COLOR_BUFFER_BIT);
    texture.drawAtPoint(Point(0, 0));
    // At the origin the texture covers columns 0..7 of the bottom rows 60..63: x = 1 is red, x = 6
    // blue, and x = 9 is already past the right edge.
    EXPECT_TRUE(pixelNear(gl(), 1, 62, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(gl(), 6, 62, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(gl(), 9, 62, {0, 0, 0, 255}));
}

// Draws `texture` over the whole frame (no blending) and returns the pixel at (2, 2).
vorta::test::Rgba drawn(vorta::test::HeadlessGL& gl, Texture2D& texture) {
    // Every caller uploads one uniform colour, so any covered pixel would do for the read-back.
    texture.setAliasTexParameters();
    texture.drawInRect(Rect(0, 0, 64, 64));
    return gl.pixel(2, 2);
}

TEST_F(Texture2DTest, ImagesConvertIntoTheDefaultAlphaFormat) {
    struct Case {
        PF format;
        std::array<std::uint8_t, 4> in;
        vorta::test::Rgba out;  // drawn, after the GL expansion of the stored bits
    };
    // Stored channels lose low bits and are then stretched to 0..255. In RGBA4444, 128 becomes 8
    // and draws as 8 * 17 = 136; in RGB5A1 it becomes 16 and draws as 16 * 255 / 31, about 132;
    // the six green bits of RGB565 give 32 * 255 / 63, about 130. Formats without alpha draw 255
    // whatever alpha came in, and A8 keeps alpha alone, with black as its colour.
    const Case cases[] = {
        {PF::RGBA8888, {255, 128, 64, 200}, {255, 128, 64, 200}},
        {PF::RGBA4444, {255, 128, 64, 255}, {255, 136, 68, 255}},  // 0xF84F
        {PF::RGB5A1, {255, 128, 64, 127}, {255, 132, 66, 0}},      // alpha bit 0
        {PF::RGB5A1, {255, 128, 64, 128}, {255, 132, 66, 255}},    // alpha bit 1
        {PF::RGB565, {255, 128, 64, 9}, {255, 130, 66, 255}},
        {PF::RGB888, {255, 128, 64, 9}, {255, 128, 64, 255}},
        {PF::A8, {255, 128, 64, 77}, {0, 0, 0, 77}},
        {PF::I8, {255, 128, 64, 9}, {157, 157, 157, 255}},
        {PF::AI88, {255, 128, 64, 90}, {157, 157, 157, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Texture2D::getStringForFormat(c.format));
        // Has to precede initWithImage, which picks the stored format from this default.
        Texture2D::setDefaultAlphaPixelFormat(c.format);
        Image* image = rawImage(makePixels(3, 3, [&](int, int) { return c.in; }), 3, 3);
        Texture2D texture;
        ASSERT_TRUE(texture.initWithImage(image));
        EXPECT_EQ(texture.getPixelFormat(), c.format);
        EXPECT_FALSE(texture.hasPremultipliedAlpha());
        vorta::test::Rgba got = drawn(gl(), texture);
        // The tolerance of 2 leaves room for rounding in the conversion and in the GL expansion.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.out[i], 2) << "channel " << i;
    }
}

// With an alignment of 4, GL would look for the second row at byte 16 instead of 15, and its
// channels would come out shifted by one byte.
TEST_F(Texture2DTest, RawRgb888RowsUseTheirOwnUnpackAlignment) {
    // 5 pixels of 3 bytes: 15-byte rows, which need alignment 1 to be read as written.
    std::vector<std::uint8_t> rgb;
    // Red encodes the column and blue the row, so a misplaced texel shows: (4, 1) is {200, 0,
    // 200}.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 50), 0, static_cast<std::uint8_t>(y * 200)});
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(rgb.data(), PF::RGB888, 5, 2, Size(5, 2)));
    GLint alignment = 0;
    // Reads the value the upload left behind, so no other upload may come between.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    texture.setAliasTexParameters();
    texture.drawInRect(Rect(0, 0, 50, 20));  // 10 x 10 frame pixels per texel
    // The first row of the data is the top of the drawn rectangle (v = 0 at the top).
    EXPECT_TRUE(pixelNear(gl(), 45, 48, {200, 0, 0, 255}));
    // The rectangle covers read-back rows 44..63: data row 0 fills 44..53 and row 1 fills 54..63.
    // Pixel (45, 58) is therefore texel (4, 1), and (25, 48) is texel (2, 0) with red 2 * 50 =
    // 100.
    EXPECT_TRUE(pixelNear(gl(), 45, 58, {200, 0, 200, 255}));
    EXPECT_TRUE(pixelNear(gl(), 5, 58, {0, 0, 200, 255}));
    EXPECT_TRUE(pixelNear(gl(), 25, 48, {100, 0, 0, 255}));

    // Null data gives an empty texture of that size; maxS and maxT follow the content size.
    Texture2D empty;
    // The content is smaller than the texture: 48 / 64 = 0.75 across and 8 / 32 = 0.25 down.
    ASSERT_TRUE(empty.initWithData(nullptr, PF::RGBA8888, 64, 32, Size(48, 8)));
    EXPECT_FLOAT_EQ(empty.getMaxS(), 0.75f);
    EXPECT_FLOAT_EQ(empty.getMaxT(), 0.25f);
}

// The limit is inclusive, and each dimension is checked by itself: 8 x 8 passes, while 9 x 1 and 2
// x 9 fail although they hold fewer pixels. A refused image leaves the texture without a GL name.
TEST_F(Texture2DTest, TheMaximumTextureSizeIsTheLimit) {
    Configuration::getInstance()->setMaxTextureSize(8);
    Texture2D fits, tooWide, tooHigh;
    EXPECT_TRUE(fits.initWithImage(rawImage(twoColours(8, 8), 8, 8)));
    EXPECT_FALSE(tooWide.initWithImage(rawImage(twoColours(9, 1), 9, 1)));
    EXPECT_FALSE(tooHigh.initWithImage(rawImage(twoColours(2, 9), 2, 9)));
    EXPECT_EQ(tooWide.getName(), 0u);
    EXPECT_FALSE(tooWide.initWithImage(nullptr));
}

TEST_F(Texture2DTest, FormatNamesSizesAndContentSizeInPoints) {
    // Both tables are indexed by the numeric value of PixelFormat, so reordering the enum means
    // reordering them too.
    const char* names[] = {"RGBA8888", "RGB888", "RGB565", "A8", "I8", "AI88", "RGBA4444", "RGB5A1", "PVRTC4", "PVRTC2"};
    // RGB888 reports 32 bits although its upload data has 3 bytes per pixel, so this number must
    // not be used to size an RGB888 source buffer.
    const int bits[] = {32, 32, 16, 8, 8, 16, 16, 16, 4, 2};
    for (int f = 0; f < 10; ++f) {
        EXPECT_STREQ(Texture2D::getStringForFormat(static_cast<PF>(f)), names[f]);
        EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(static_cast<PF>(f)), bits[f]);
    }
    // A value that names no format yields null and -1, which callers have to check before using
    // the result.
    EXPECT_EQ(Texture2D::getStringForFormat(static_cast<PF>(12)), nullptr);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(static_cast<PF>(12)), -1);
    // Before any upload a texture already reports RGBA8888, but has neither a GL name nor a shader
    // program.
    Texture2D fresh;
    EXPECT_STREQ(fresh.getStringForFormat(), "RGBA8888");
    EXPECT_EQ(fresh.getBitsPerPixelForFormat(), 32);
    EXPECT_EQ(fresh.getName(), 0u);
    EXPECT_EQ(fresh.getShaderProgram(), nullptr);

    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(nullptr, PF::RGBA8888, 100, 50, Size(100, 50)));
    Director* director = Director::getInstance();
    // Points are pixels divided by the scale factor, so 100 x 50 pixels become 50 x 25 points
    // while the pixel size stays.
    director->setContentScaleFactor(2);
    EXPECT_TRUE(texture.getContentSize().equals(Size(50, 25)));
    EXPECT_TRUE(texture.getContentSizeInPixels().equals(Size(100, 50)));
    // The scale factor lives in the shared Director; purging it keeps the 2 from reaching other
    // tests.
    director->end();
    director->mainLoop();  // purged
}

TEST_F(Texture2DTest, MipmapsChangeWhatTheParameterPresetsChoose) {
    Texture2D texture;
    // Both sides are powers of two, which OpenGL ES 2 requires for mipmaps and for the repeating
    // wrap modes used below.
    ASSERT_TRUE(texture.initWithImage(rawImage(twoColours(8, 8), 8, 8)));
    auto filters = [&] {
        // glGetTexParameteriv answers for the bound texture, so the bind must come first.
        ccGLBindTexture2D(texture.getName());
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        return std::pair<GLint, GLint>(minFilter, magFilter);
    };
    EXPECT_EQ(filters(), std::make_pair(GL_LINEAR, GL_LINEAR));
    texture.setAliasTexParameters();
    EXPECT_EQ(filters(), std::make_pair(GL_NEAREST, GL_NEAREST));
    texture.generateMipmap();
    EXPECT_TRUE(texture.hasMipmaps());
    // The preset is applied again because it chooses the minification filter by whether mipmaps
    // exist at the time of the call. Magnification has no mipmap variants in GL, so that filter
    // stays plain.
    texture.setAliasTexParameters();
    EXPECT_EQ(filters(), std::make_pair(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST));
    texture.setAntiAliasTexParameters();
    EXPECT_EQ(filters(), std::make_pair(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR));
    // Explicit parameters are taken as given, even with mipmaps present. The two wrap modes differ
    // so that swapping S and T would be noticed.
    texture.setTexParameters({GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_MIRRORED_REPEAT});
    EXPECT_EQ(filters(), std::make_pair(GL_NEAREST, GL_LINEAR));
    GLint wrapT = 0;
    // Relies on the bind done by the last filters() call.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(wrapT, GL_MIRRORED_REPEAT);
}

}  // namespace
