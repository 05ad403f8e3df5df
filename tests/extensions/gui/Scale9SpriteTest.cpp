// The nine-slice sprite: how the cap insets cut the rect, what a rebuild keeps, and the nine
// parts read back from the frame buffer at their rectangles, for a plain and a rotated frame.
#include <gtest/gtest.h>

#include <array>

#include "extensions/GUI/control/Scale9Sprite.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tests/extensions/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace tessera;
using namespace tessera::extension;
using sprite_test::Rgba;

namespace {

// One colour per third of the image: kRegion[row][column], row 0 at the top.
constexpr std::array<std::array<Rgba, 3>, 3> kRegion{{
    {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}},
    {{{255, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}}},
    {{{255, 0, 255, 255}, {128, 0, 0, 255}, {0, 128, 0, 255}}},
}};

// A w x h image whose thirds have the region colours.
Rgba imagePixel(int x, int y, int w, int h) { return kRegion[y * 3 / h][x * 3 / w]; }

void expectRect(const Rect& r, float x, float y, float w, float h) {
    // Turned rectangles carry the rounding of the quarter turn.
    EXPECT_NEAR(r.origin.x, x, 1e-4);
    EXPECT_NEAR(r.origin.y, y, 1e-4);
    EXPECT_NEAR(r.size.width, w, 1e-4);
    EXPECT_NEAR(r.size.height, h, 1e-4);
}

class Scale9SpriteTest : public sprite_test::SpriteFixture {
protected:
    int frameWidth() const override { return 160; }
    int frameHeight() const override { return 160; }

    Scale9Sprite* plain30() {
        Texture2D* texture = sprite_test::makeTexture(30, 30, [](int x, int y) { return imagePixel(x, y, 30, 30); });
        return Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 30)));
    }
    // Draws the sprite with its bottom-left corner at (10, 10) in a 160 x 160 screen.
    void draw(Scale9Sprite* sprite) {
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(Point(10, 10));
        sprite_test::beginScreen(160, 160);
        sprite->visit();
    }
    // The nine region colours at the centres of the parts of a sprite drawn by draw() with content
    // size (W, H) and corners of (cw, ch).
    void expectNineParts(float W, float H, float cw, float ch) {
        const float xs[3] = {10 + cw / 2, 10 + W / 2, 10 + W - cw / 2};
        const float ys[3] = {10 + H - ch / 2, 10 + H / 2, 10 + ch / 2};  // top row first
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
                EXPECT_TRUE(
                    glPixelNear(static_cast<int>(xs[column]), static_cast<int>(ys[row]), kRegion[row][column], 4));
            }
        }
    }
};

TEST_F(Scale9SpriteTest, InsetsCutTheRectIntoNineParts) {
    Scale9Sprite* sprite = plain30();
    ASSERT_NE(sprite, nullptr);
    // Zero insets: thirds.
    expectRect(sprite->getInternalCapInsets(), 10, 10, 10, 10);
    for (Sprite* part :
         {sprite->getTopLeft(), sprite->getTop(), sprite->getTopRight(), sprite->getLeft(), sprite->getCentre(),
          sprite->getRight(), sprite->getBottomLeft(), sprite->getBottom(), sprite->getBottomRight()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_SIZE_EQ(part->getContentSize(), 10, 10);
    }
    // Tags and z-orders inside the batch node.
    const std::pair<Sprite*, std::array<int, 2>> tags[] = {
        {sprite->getCentre(), {0, 0}},  {sprite->getTop(), {1, 1}},         {sprite->getLeft(), {1, 2}},
        {sprite->getRight(), {1, 3}},   {sprite->getBottom(), {1, 4}},      {sprite->getTopRight(), {2, 5}},
        {sprite->getTopLeft(), {2, 6}}, {sprite->getBottomRight(), {2, 7}}, {sprite->getBottomLeft(), {2, 8}},
    };
    for (const auto& [part, zAndTag] : tags) {
        EXPECT_EQ(part->getZOrder(), zAndTag[0]);
        EXPECT_EQ(part->getTag(), zAndTag[1]);
        EXPECT_EQ(part->getParent(), sprite->getBatchNode());
    }
    EXPECT_EQ(sprite->getBatchNode()->getChildren()->count(), 9u);

    sprite->setInsetLeft(4);
    expectRect(sprite->getInternalCapInsets(), 4, 0, 26, 30);
    sprite->setInsetLeft(0);
    expectRect(sprite->getInternalCapInsets(), 10, 10, 10, 10);
}

TEST_F(Scale9SpriteTest, RebuildsKeepTheContentSizeAndReapplyColour) {
    Scale9Sprite* sprite = plain30();
    sprite->setContentSize(Size(100, 50));
    sprite->setCapInsets(Rect(5, 5, 20, 20));
    EXPECT_SIZE_EQ(sprite->getContentSize(), 100, 50);
    EXPECT_SIZE_EQ(sprite->getPreferredSize(), 30, 30);
    EXPECT_SIZE_EQ(sprite->getOriginalSize(), 30, 30);

    // The first build leaves the parts their own colour; later builds re-apply the sprite's.
    Scale9Sprite* empty = Scale9Sprite::create();
    empty->setColor(Color3B(255, 0, 0));
    empty->setOpacity(100);
    empty->updateWithBatchNode(SpriteBatchNode::createWithTexture(sprite_test::solidTexture(30, 30), 9), Rect::ZERO,
                               false, Rect::ZERO);
    EXPECT_EQ(empty->getCentre()->getColor(), Color3B::WHITE);
    EXPECT_EQ(empty->getCentre()->getOpacity(), 255);
    empty->setCapInsets(Rect::ZERO);
    EXPECT_EQ(empty->getCentre()->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(empty->getTopLeft()->getOpacity(), 100);

    // A new frame: insets back to 0, the frame's size.
    sprite->setInsetTop(3);
    sprite->setSpriteFrame(SpriteFrame::createWithTexture(sprite_test::solidTexture(40, 20), Rect(0, 0, 40, 20)));
    EXPECT_EQ(sprite->getInsetTop(), 0);
    EXPECT_SIZE_EQ(sprite->getContentSize(), 40, 20);
}

TEST_F(Scale9SpriteTest, OriginalSizeDrawsEveryPartUnscaled) {
    Scale9Sprite* sprite = plain30();
    draw(sprite);
    for (Sprite* part : {sprite->getCentre(), sprite->getTop(), sprite->getBottom()})
        EXPECT_FLOAT_EQ(part->getScaleX(), 1);
    for (Sprite* part : {sprite->getCentre(), sprite->getLeft(), sprite->getRight()})
        EXPECT_FLOAT_EQ(part->getScaleY(), 1);
    expectNineParts(30, 30, 10, 10);
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    Scale9Sprite* sprite = plain30();
    sprite->setContentSize(Size(120, 90));
    draw(sprite);
    expectNineParts(120, 90, 10, 10);
    // The corners end where the stretched parts begin.
    EXPECT_TRUE(glPixelNear(10 + 8, 10 + 90 - 8, kRegion[0][0], 4));
    EXPECT_TRUE(glPixelNear(10 + 30, 10 + 90 - 30, kRegion[1][1], 4));
    EXPECT_TRUE(glPixelNear(10 + 120 + 3, 10 + 45, {0, 0, 0, 255}));
}

TEST_F(Scale9SpriteTest, ARotatedFrameIsCutFromItsTurnedRectangle) {
    // A 30 x 60 image stored turned a quarter clockwise in a 60 x 30 texture: its top row is the
    // texture's right column.
    Texture2D* texture = sprite_test::makeTexture(60, 30, [](int x, int y) { return imagePixel(y, 59 - x, 30, 60); });
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 60), true, Point(0, 0), Size(30, 60));
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isSpriteFrameRotated());
    EXPECT_SIZE_EQ(sprite->getContentSize(), 30, 60);
    expectRect(sprite->getTopLeft()->getTextureRect(), 40, 0, 10, 20);
    expectRect(sprite->getBottomRight()->getTextureRect(), 0, 20, 10, 20);
    sprite->setContentSize(Size(60, 120));
    draw(sprite);
    expectNineParts(60, 120, 10, 20);

    // A resizable copy is cut as not rotated, on a batch node of its own: the original keeps its parts.
    Scale9Sprite* copy = sprite->resizableSpriteWithCapInsets(Rect(1, 1, 2, 2));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isSpriteFrameRotated());
    EXPECT_NE(copy->getBatchNode(), sprite->getBatchNode());
    EXPECT_EQ(copy->getBatchNode()->getTexture(), texture);
    EXPECT_EQ(copy->getBatchNode()->getParent(), copy);
    EXPECT_EQ(sprite->getBatchNode()->getChildren()->count(), 9u);
    expectRect(copy->getTopLeft()->getTextureRect(), 0, 0, 1, 1);
    draw(sprite);
    expectNineParts(60, 120, 10, 20);
}

TEST_F(Scale9SpriteTest, AMissingFrameNameGivesNoSprite) {
    vorta::test::ScopedLogCapture log;
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_TRUE(log.contains("Could not allocate Scale9Sprite()"));
    EXPECT_EQ(Scale9Sprite::create("no-such-file.png"), nullptr);
    // Without an image, inset changes have nothing to cut.
    Scale9Sprite* empty = Scale9Sprite::create();
    empty->setInsetLeft(3);
    empty->setCapInsets(Rect(1, 1, 1, 1));
    EXPECT_EQ(empty->getBatchNode(), nullptr);
}

}  // namespace
