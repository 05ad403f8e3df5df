// The statistics display: the texts and when they refresh, the draw count, the built-in glyph
// image and the labels' place, and a glyph image that does not decode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Retained.h"
#include "tessera/director/StatsGlyphImage.h"
#include "tessera/labels/LabelAtlas.h"
#include "tessera/platform/Image.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"
#include "tests/tessera/frame/FrameTestSupport.h"
#include "tests/support/engine/DirectorTest.h"

using namespace tessera;

namespace {

// Stands for a node making `calls` GL draw calls each time it is drawn.
class DrawingNode : public Node {
public:
    void draw() override { drawCallCount += calls; }
    unsigned int calls = 0;
};

class DirectorStatsTest : public vorta::test::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        if (!frametest::mainView()) GTEST_SKIP() << "no GL";
        design(640, 960);
        Scene* scene = Scene::create();
        drawing = newAutoreleased<DrawingNode>();
        drawing->init();
        scene->addChild(drawing);
        director->runWithScene(scene);
    }
    void TearDown() override {
        setStatsGlyphImage({});
        DirectorTest::TearDown();
    }
    // A 640 x 960 screen showing a design of width x height, covered.
    static void design(float width, float height) {
        EGLView* view = EGLView::getInstance();
        view->setScreenFrameSize(640, 960);
        view->setDesignResolutionSize(width, height, DesignScalePolicy::Cover);
    }
    static std::string text(LabelAtlas* label) { return label ? label->getString() : "(none)"; }

    DrawingNode* drawing = nullptr;
};

TEST_F(DirectorStatsTest, SteadySixtyFramesShowSixtyAndTheDrawsOfTheRefreshedFrame) {
    director->setDisplayStats(true);
    EXPECT_EQ(text(director->getFPSLabel()), "00.0");
    EXPECT_EQ(text(director->getSPFLabel()), "0.000");
    EXPECT_EQ(text(director->getDrawsLabel()), "000");

    // Every frame draws a different number of times, so the draw-count text tells which frame
    // refreshed the texts.
    std::vector<int> refreshes;
    std::string shown = text(director->getDrawsLabel());
    const int frames = 180;  // three seconds
    for (int i = 1; i <= frames; ++i) {
        drawing->calls = static_cast<unsigned int>(i);
        frame();
        std::string now = text(director->getDrawsLabel());
        if (now != shown) {
            char expected[16];
            std::snprintf(expected, sizeof expected, "%4d", i);
            EXPECT_EQ(now, expected) << "frame " << i;
            refreshes.push_back(i);
            shown = now;
        }
    }
    EXPECT_EQ(text(director->getFPSLabel()), "60.0");
    EXPECT_EQ(text(director->getSPFLabel()), "0.000");  // the manual clock stands still within a frame
    // A refresh once more than half a second has gathered: at most twice a second, and on time.
    ASSERT_GE(refreshes.size(), 5u);
    EXPECT_LE(refreshes.size(), 6u);
    for (size_t k = 1; k < refreshes.size(); ++k) EXPECT_GE(refreshes[k] - refreshes[k - 1], 30);
    // The labels' own draws are not counted: the counter starts afresh after them.
    EXPECT_EQ(drawCallCount, 0u);
}

TEST_F(DirectorStatsTest, WhileOffNothingIsShownAndTheCounterKeepsGrowing) {
    director->setDisplayStats(false);
    drawing->calls = 2;
    drawCallCount = 0;
    for (int i = 0; i < 60; ++i) frame();
    // Only the scene's draws: no label was drawn, the counter was never reset.
    EXPECT_EQ(drawCallCount, 120u);
    EXPECT_EQ(text(director->getFPSLabel()), "00.0");

    // The time spent off is not gathered: the first refresh comes half a second after switching on.
    director->setDisplayStats(true);
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(drawCallCount, 0u);
    EXPECT_EQ(text(director->getFPSLabel()), "00.0");
    frame(0.1);
    EXPECT_EQ(text(director->getDrawsLabel()), "   2");
}

TEST_F(DirectorStatsTest, LabelsSitBottomLeftOfTheVisibleAreaScaledToTheDesignHeight) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* glyphs = cache->textureForKey("cc_fps_images");
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->getPixelsWide(), 256u);
    EXPECT_EQ(glyphs->getPixelsHigh(), 32u);
    EXPECT_EQ(glyphs->getPixelFormat(), Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA8888);

    // A 480 x 960 design covering 640 x 960 pixels shows 480 x 720 of it, from y = 120.
    LabelAtlas* before = director->getFPSLabel();
    design(480, 960);
    EXPECT_NE(director->getFPSLabel(), before);  // rebuilt
    struct Case {
        LabelAtlas* label;
        float y;
    };
    for (const Case& c : {Case{director->getFPSLabel(), 120}, Case{director->getSPFLabel(), 120 + 17 * 3},
                          Case{director->getDrawsLabel(), 120 + 34 * 3}}) {
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->getPosition().x, 0);
        EXPECT_NEAR(c.label->getPosition().y, c.y, 1e-3);
        EXPECT_EQ(c.label->getScale(), 3.0f);  // 960 / 320
        EXPECT_EQ(c.label->getTexture(), cache->textureForKey("cc_fps_images"));
    }
    // A new content scale builds them again; the old texture left the cache.
    Texture2D* texture = cache->textureForKey("cc_fps_images");
    texture->retain();
    director->setContentScaleFactor(2);
    EXPECT_NE(cache->textureForKey("cc_fps_images"), texture);
    EXPECT_NEAR(director->getDrawsLabel()->getPosition().y, 120 + 34 * 3, 1e-3);
    texture->release();
    director->setContentScaleFactor(1);
}

TEST_F(DirectorStatsTest, GlyphImageHoldsTheTwelveCellsAndLeavesTheRestClear) {
    Retained<Image> image = adoptRetained(new Image());
    StatsGlyphImage bytes = statsGlyphImage();
    ASSERT_TRUE(image->initWithImageData(bytes.bytes, static_cast<int>(bytes.size)));
    ASSERT_EQ(image->getWidth(), 256);
    ASSERT_EQ(image->getHeight(), 32);
    ASSERT_TRUE(image->hasAlpha());
    std::vector<int> inkPerCell(22, 0);
    int strayRows = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 256; ++x) {
            const unsigned char* p = image->getData() + (y * 256 + x) * 4;
            if (p[3] == 0) continue;
            EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255) << x << "," << y;  // white
            inkPerCell[static_cast<size_t>(x / 12)]++;
            // Spaces in the draw count read the edge rows, which must stay clear.
            if (y == 0 || y == 31) strayRows++;
        }
    for (int cell = 0; cell < 12; ++cell) EXPECT_GT(inkPerCell[static_cast<size_t>(cell)], 0) << "cell " << cell;
    for (int cell = 12; cell < 22; ++cell) EXPECT_EQ(inkPerCell[static_cast<size_t>(cell)], 0) << "cell " << cell;
    EXPECT_EQ(strayRows, 0);
}

TEST_F(DirectorStatsTest, AGlyphImageThatDoesNotDecodeGivesNoLabels) {
    StatsGlyphImage real = statsGlyphImage();
    const unsigned char garbage[] = "not a picture at all";
    struct Case {
        const char* name;
        StatsGlyphImage image;
    };
    for (const Case& c : {Case{"garbage", {garbage, sizeof garbage}}, Case{"cut short", {real.bytes, real.size / 2}},
                          Case{"header only", {real.bytes, 8}}}) {
        SCOPED_TRACE(c.name);
        setStatsGlyphImage(c.image);
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
        director->setContentScaleFactor(director->getContentScaleFactor() + 1);
        EXPECT_EQ(director->getFPSLabel(), nullptr);
        EXPECT_EQ(director->getSPFLabel(), nullptr);
        EXPECT_EQ(director->getDrawsLabel(), nullptr);
        EXPECT_EQ(TextureCache::getInstance()->textureForKey("cc_fps_images"), nullptr);
        EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGB5A1);

        // Drawn with the display on: nothing of the statistics, but the count still starts afresh.
        director->setDisplayStats(true);
        drawing->calls = 1;
        for (int i = 0; i < 40; ++i) frame();
        EXPECT_EQ(drawCallCount, 0u);
    }
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    setStatsGlyphImage({});
    director->setContentScaleFactor(1);
    EXPECT_EQ(text(director->getFPSLabel()), "00.0");
}

}  // namespace
