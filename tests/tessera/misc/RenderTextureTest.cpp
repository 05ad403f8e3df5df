// The render texture: its texture size, clearing, begin/end and what they restore, drawing into it
// and showing it, and saving its pixels as PNG and JPEG files.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "tessera/base/Mat4.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/config/Configuration.h"
#include "tessera/misc/RenderTexture.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/Image.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/sprites/Sprite.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

using Pixel = std::array<int, 4>;

// A 64 x 64 window at one pixel per point, with the platform's view so that the director sets
// viewports.
class RenderTextureTest : public SpriteFixture {
protected:
    int frameWidth() const override { return 64; }
    int frameHeight() const override { return 64; }
    // Frame and design resolution are both 64 x 64, so Stretch scales by 1 and the pixel positions
    // in the tests equal points.
    void SetUp() override {
        SpriteFixture::SetUp();
        EGLView* view = EGLView::getInstance();
        view->setScreenFrameSize(64, 64);
        view->setDesignResolutionSize(64, 64, DesignScalePolicy::Stretch);
        director->setOpenGLView(view);
        director->setProjection(Director::kProjection2D);
        // glClear acts on whichever frame buffer is bound and uses the current clear colour, so
        // both are set first.
        gl().bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The texture has exactly the sprite's size, with fractions cut off, and the zero anchor makes
    // (x, y) the lower left corner. A box at (56, 56) of 8 x 8 thus covers 56 up to 64 on both
    // axes.
    static Sprite* box(float x, float y, float w, float h, Rgba color) {
        Sprite* sprite = Sprite::createWithTexture(solidTexture(static_cast<int>(w), static_cast<int>(h), color));
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(Point(x, y));
        return sprite;
    }
};

// Expects four bytes per pixel and rows without padding, with x and y inside the image. In a
// 16-pixel-wide image, pixel (15, 15) starts at byte (15 * 16 + 15) * 4 = 1020.
Pixel imagePixel(const Image* image, int x, int y) {
    const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool near(const Pixel& a, const Pixel& b, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// Returns fewer than n bytes for a short file and an empty string for one that cannot be opened,
// which the test of refused names relies on.
std::string head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes.substr(0, static_cast<size_t>(in.gcount()));
}

// 100 x 50 points at scale 2 are 200 x 100 pixels. Without NPOT support, each side grows to the
// next power of two, 256 x 128, while the content size stays 200 x 100.
TEST_F(RenderTextureTest, TextureIsPowerOfTwoWithoutNpotSupportAndInPixelsAtScaleTwo) {
    director->setContentScaleFactor(2);
    Configuration::getInstance()->setSupportsNPOT(false);
    RenderTexture* rt = RenderTexture::create(100, 50);
    ASSERT_NE(rt, nullptr);
    Texture2D* texture = rt->getSprite()->getTexture();
    EXPECT_EQ(texture->getPixelsWide(), 256u);
    EXPECT_EQ(texture->getPixelsHigh(), 128u);
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(Size(200, 100)));
    EXPECT_FALSE(rt->isAutoDraw());
    // The texture's rows run from the bottom up, so the sprite is flipped to show them upright.
    EXPECT_EQ(rt->getSprite()->getScaleY(), -1);
    EXPECT_EQ(rt->getChildrenCount(), 1u);

    // The setting is read when a render texture is created, so a second one is needed to see the
    // exact size.
    Configuration::getInstance()->setSupportsNPOT(true);
    texture = RenderTexture::create(100, 50)->getSprite()->getTexture();
    EXPECT_EQ(texture->getPixelsWide(), 200u);
    EXPECT_EQ(texture->getPixelsHigh(), 100u);
    director->setContentScaleFactor(1);
}

// GL_RGBA4 is a colour format, so a buffer of that format cannot serve as the depth and stencil
// attachment and the frame buffer stays incomplete. A width of 0 is refused as well.
TEST_F(RenderTextureTest, FrameBuffersThatCannotBeCompletedAreRefused) {
    vorta::test::ScopedLogCapture logged;
    EXPECT_EQ(RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, GL_RGBA4), nullptr);
    EXPECT_TRUE(logged.contains("render texture: the frame buffer is not complete (status 0x")) << logged.text();
    EXPECT_EQ(RenderTexture::create(0, 16), nullptr);

    RenderTexture* withStencil =
        RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(withStencil, nullptr);
    // GL_STENCIL_BITS describes the bound frame buffer, so the query has to sit between begin()
    // and end().
    withStencil->begin();
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    withStencil->end();
    EXPECT_EQ(stencilBits, 8);
}

// Nests one render texture in another: the inner end() must return to the outer frame buffer, not
// to the screen, and the outer end() to what was bound at the start. The sizes differ, so a
// viewport left behind by either would show.
TEST_F(RenderTextureTest, BeginAndEndRestoreFrameBufferViewportAndMatrices) {
    RenderTexture* outer = RenderTexture::create(32, 16);
    RenderTexture* inner = RenderTexture::create(8, 8);
    director->setViewport();
    GLint screen = 0, viewport[4];
    // The screen's binding is read instead of assumed to be 0, as the test surface may have its
    // own frame buffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    kmMat4 projection, modelView;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);

    outer->begin();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), outer->getFramebuffer());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    inner->begin();
    inner->end();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), outer->getFramebuffer());
    outer->end();

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, screen);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 64);
    kmMat4 after;
    kmGLGetMatrix(KM_GL_PROJECTION, &after);
    // No tolerance: the matrices must come back with the same values, not merely close ones.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after.mat[i], projection.mat[i]);
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after.mat[i], modelView.mat[i]);
}

// Clear colour and clear depth are global GL state, so clear() and clearDepth() have to put back
// what they change. 0.25, 0.5 and 0.75 are exact in binary, which allows exact comparison.
TEST_F(RenderTextureTest, ClearingKeepsTheGLClearValues) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    glClearDepthf(0.5f);
    rt->clear(1, 0, 0, 1);
    rt->clearDepth(0.25f);
    GLfloat color[4], depth = 0;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(color[0], 0.25f);
    EXPECT_EQ(color[1], 0.5f);
    EXPECT_EQ(color[2], 0.75f);
    EXPECT_EQ(depth, 0.5f);
    // The caller owns the image from newImage(), hence the unique_ptr.
    std::unique_ptr<Image> image(rt->newImage(true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 16);
    EXPECT_EQ(imagePixel(image.get(), 0, 0), (Pixel{255, 0, 0, 255}));
    // Opposite corners show that the clear covered the whole texture, with the colour passed in
    // and not the one set through glClearColor.
    EXPECT_EQ(imagePixel(image.get(), 15, 15), (Pixel{255, 0, 0, 255}));
}

TEST_F(RenderTextureTest, WindowsTopRightCornerLandsAtTheTexturesTopRightAndShowsUpright) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    // Plain begin() clears nothing, so the (0, 0, 0, 0) pixels below also show that a new texture
    // starts transparent.
    rt->begin();
    box(56, 56, 8, 8, {255, 0, 0, 255})->visit();
    rt->end();
    std::unique_ptr<Image> image(rt->newImage(true));  // top row first
    // With the top row first, the box fills columns 56 to 63 and rows 0 to 7. (56, 7) is its inner
    // corner and (55, 8) is the diagonal neighbour just outside.
    EXPECT_EQ(imagePixel(image.get(), 63, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(imagePixel(image.get(), 56, 7), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(imagePixel(image.get(), 55, 8), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(imagePixel(image.get(), 0, 63), (Pixel{0, 0, 0, 0}));
    image.reset(rt->newImage(false));  // GL order: bottom row first
    EXPECT_EQ(imagePixel(image.get(), 63, 63), (Pixel{255, 0, 0, 255}));

    // Auto-draw: the children are drawn into the texture, and the sprite shows it upright.
    rt->setAutoDraw(true);
    rt->setClearFlags(GL_COLOR_BUFFER_BIT);
    rt->setClearColor(Color4F(0, 0, 1, 1));
    rt->addChild(box(0, 0, 8, 8, {0, 255, 0, 255}));
    // At (32, 32) the 64 x 64 sprite covers the window exactly, so window and texture positions
    // agree.
    rt->setPosition(Point(32, 32));  // the sprite is centred on the node
    // The sprite shows what the texture held before this visit's own drawing into it.
    rt->visit();
    EXPECT_TRUE(glPixelNear(60, 60, {255, 0, 0, 255}));
    rt->visit();
    // The green box was drawn into the texture during the first visit, after the sprite had been
    // shown, so it appears one visit later.
    EXPECT_TRUE(glPixelNear(4, 4, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(60, 60, {0, 0, 255, 255}));  // cleared: the red box is gone
    EXPECT_TRUE(glPixelNear(32, 32, {0, 0, 255, 255}));
}

TEST_F(RenderTextureTest, SavesUprightPngAndJpegFilesInTheRightFolder) {
    vorta::test::ScopedAppHome home;
    vorta::test::TempDir dir;
    RenderTexture* rt = RenderTexture::create(32, 32);
    rt->beginWithClear(0, 0, 1, 1);                 // blue below
    box(0, 16, 32, 16, {0, 255, 0, 255})->visit();  // green top half
    rt->end();

    const std::string png = dir.file("shot.png");
    ASSERT_TRUE(rt->saveToFile(png.c_str()));
    // The first four bytes of the PNG signature.
    EXPECT_EQ(head(png, 4), "\x89PNG");
    auto* image = newAutoreleased<Image>();
    ASSERT_TRUE(image->initWithFullPath(png.c_str()));
    // PNG is lossless, so the colours are compared exactly. Green in the first row shows that the
    // file is upright.
    EXPECT_EQ(imagePixel(image, 0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(imagePixel(image, 31, 31), (Pixel{0, 0, 255, 255}));

    // The writable-folder form: the name decides the format.
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    // The name ends in .jpg while the argument says PNG; the file must start with the JPEG marker
    // FF D8. The again.png case below is the reverse.
    ASSERT_TRUE(rt->saveToFile("shot.jpg", Image::Format::PNG));
    EXPECT_EQ(head(writable + "shot.jpg", 2), "\xff\xd8");
    auto* jpeg = newAutoreleased<Image>();
    ASSERT_TRUE(jpeg->initWithFullPath((writable + "shot.jpg").c_str(), Image::Format::JPG));
    // JPEG is lossy, so 24 steps per channel are allowed, and the samples keep well away from the
    // green and blue boundary, where colours bleed.
    EXPECT_TRUE(near(imagePixel(jpeg, 2, 2), Pixel{0, 255, 0, 255}, 24));
    EXPECT_TRUE(near(imagePixel(jpeg, 29, 29), Pixel{0, 0, 255, 255}, 24));
    ASSERT_TRUE(rt->saveToFile("again.png", Image::Format::JPG));
    EXPECT_EQ(head(writable + "again.png", 4), "\x89PNG");

    vorta::test::ScopedLogCapture logged;
    // An absolute path, a step to the parent, a path that enters a folder and then climbs two
    // levels, and an empty name. Each must be refused.
    for (const char* name : {"/tmp/escaped.png", "../escaped.png", "sub/../../escaped.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rt->saveToFile(name, Image::Format::PNG));
    }
    EXPECT_TRUE(logged.contains("must stay inside the writable folder"));
    // Both climbing names would end up at this path, so an empty read shows that neither left any
    // content there.
    EXPECT_TRUE(head(writable + "../escaped.png", 1).empty());
    // A folder that does not exist: the write fails and says so.
    EXPECT_FALSE(rt->saveToFile(dir.file("missing/shot.png").c_str()));
}

}  // namespace
