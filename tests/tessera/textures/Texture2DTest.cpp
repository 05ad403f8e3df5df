// Texture2D: uploads in every pixel format, the limits, and drawing read back from the headless
// frame buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tessera/base/Rect.h"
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

class Texture2DTest : public texture_test::TextureGLTest {
protected:
    void TearDown() override {
        Texture2D::setDefaultAlphaPixelFormat(PF::RGBA8888);
        TextureGLTest::TearDown();
    }
    // A raw image of w x h pixels.
    static Image* rawImage(const std::vector<std::uint8_t>& pixels, int w, int h) {
        auto* image = new Image();
        EXPECT_TRUE(image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), Image::Format::RAW_DATA,
                                             w, h, 8));
        image->autorelease();
        return image;
    }
};

// Left half red, right half blue (straight, opaque).
std::vector<std::uint8_t> twoColours(int w, int h) {
    return makePixels(w, h, [w](int x, int) {
        return x < w / 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
}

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
    EXPECT_TRUE(pixelNear(gl(), 1, 62, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(gl(), 6, 62, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(gl(), 9, 62, {0, 0, 0, 255}));
}

}  // namespace
