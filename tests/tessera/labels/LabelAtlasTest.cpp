// Character-map labels on the digits maps of tests/fixtures/labels/make_fixtures.py: cells of
// 16 x 24 (and 32 x 48 pixels for content scale 2), digit zero first, each cell its own colour.
#include <gtest/gtest.h>

#include "tessera/labels/LabelAtlas.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;

namespace {

// The colour the fixture gives the cell of a digit.
vorta::test::Rgba digitColour(int cell) {
    // Cell 9 gives (225, 30, 60). The products fit a byte up to cell 10, which covers the ten
    // digits.
    return {static_cast<uint8_t>(cell * 25), static_cast<uint8_t>(255 - cell * 25), 60, 255};
}

// Adds the label fixtures to the search path, so tests can name their files without a folder.
class LabelAtlasTest : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("labels").c_str());
    }
    // Refers into the atlas's own array without a range check. Take it again after setString,
    // which may grow the atlas.
    const TexturedQuad& quad(LabelAtlas* label, int i) { return label->getTextureAtlas()->peekQuads()[i]; }
};

// The map holds ten cells in one row, so each is 0.1 of its width, and a digit's left edge is its
// value times 0.1: '9' starts at 0.9. Quads advance by 16 points each, which makes three digits 48
// wide.
TEST_F(LabelAtlasTest, DigitsPickTheirCellsAndDrawInOneRow) {
    LabelAtlas* label = LabelAtlas::create("907", "digits.png", 16, 24, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(Size(48, 24)));
    EXPECT_EQ(label->getQuadsToDraw(), 3);
    EXPECT_STREQ(label->getString(), "907");
    const float lefts[] = {0.9f, 0.0f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TexturedQuad& q = quad(label, i);
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, lefts[i]);
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, lefts[i] + 0.1f);
        // The single row fills the image's height, so v runs from 0 at the top edge to 1 at the
        // bottom.
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1);
        EXPECT_FLOAT_EQ(q.bl.vertices.x, 16.0f * i);
        EXPECT_FLOAT_EQ(q.tr.vertices.x, 16.0f * i + 16);
        EXPECT_FLOAT_EQ(q.tr.vertices.y, 24);
    }

    sprite_test::beginScreen(gl().width(), gl().height());
    label->visit();
    // Samples the middle of each 16 x 24 cell; x 52 lies past the label's end at 48 and must still
    // show the background.
    EXPECT_TRUE(glPixelNear(8, 12, digitColour(9)));
    EXPECT_TRUE(glPixelNear(24, 12, digitColour(0)));
    EXPECT_TRUE(glPixelNear(40, 12, digitColour(7)));
    EXPECT_TRUE(glPixelNear(52, 12, {0, 0, 0, 255}));
}

TEST_F(LabelAtlasTest, CodesBelowTheFirstWrapAndTheAtlasGrows) {
    LabelAtlas* label = LabelAtlas::create("", "digits.png", 16, 24, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(Size(0, 24)));
    EXPECT_EQ(label->getQuadsToDraw(), 0);

    // The code difference 32 - 48 wraps in eight bits to 240, and 240 / 10 cells per row gives row
    // 24. With one row in the image, its top edge is at v = 24, far outside the map.
    label->setString("1 ");  // a space is 240 cells after the digit zero: row 24, column 0
    EXPECT_GE(label->getTextureAtlas()->getCapacity(), 2);
    EXPECT_FLOAT_EQ(quad(label, 1).tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(quad(label, 1).tl.texCoords.v, 24);
    label->setString("12345");
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5);
    label->setString("");
    // Emptying the text drops the count of quads to draw, while the atlas keeps the room it got
    // for "12345".
    EXPECT_EQ(label->getQuadsToDraw(), 0);
    EXPECT_GE(label->getTextureAtlas()->getCapacity(), 5);  // never shrinks
}

TEST_F(LabelAtlasTest, DescriptionFileAtContentScaleTwo) {
    director->setContentScaleFactor(2);
    // The image is found next to the description, not at the search root.
    LabelAtlas* label = LabelAtlas::create("12", "charmap/digits.plist");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(Size(32, 24)));  // cells of 32 pixels: 16 points
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 320u);
    // The map is 320 pixels wide with cells of 32: '1' begins at 32 / 320 = 0.1 and '2' ends at 96
    // / 320 = 0.3. Texture coordinates are worked out in pixels, the label's size in points.
    EXPECT_FLOAT_EQ(quad(label, 0).tl.texCoords.u, 0.1f);
    EXPECT_FLOAT_EQ(quad(label, 1).tr.texCoords.u, 0.3f);
    director->setContentScaleFactor(1);
}

// Both forms of create report failure by returning null, so callers must check the result before
// using the label.
TEST_F(LabelAtlasTest, MissingFileKeyOrImageFails) {
    EXPECT_EQ(LabelAtlas::create("1", "charmap/nofirst.plist"), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "charmap/absent.plist"), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "absent.png", 16, 24, '0'), nullptr);
}

}  // namespace
