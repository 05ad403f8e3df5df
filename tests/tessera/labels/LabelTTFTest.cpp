// System-font labels rendered through the platform text renderer; the label counts the textures
// it renders.
#include <gtest/gtest.h>

#include "tessera/base/Create.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/Retained.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/textures/Texture2D.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;

namespace {

// A named font is passed to the labels that draw text, because a label left at its default reports
// Helvetica.
constexpr const char* kTtfFont = "DejaVu Sans";

using LabelTTFTest = sprite_test::SpriteFixture;

TEST_F(LabelTTFTest, CreateCentresInitAlignsLeftAndTheDefaultLabelIsEmpty) {
    LabelTTF* centred = LabelTTF::create("Hello", kTtfFont, 20);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getHorizontalAlignment(), TextHAlignment::CENTER);
    // One rendering for the whole creation: text, font, size and alignment are in place before the
    // texture is made.
    EXPECT_EQ(centred->getTextureRenderCount(), 1u);
    EXPECT_GT(centred->getContentSize().width, 20);
    EXPECT_GT(centred->getContentSize().height, 10);

    // initWithString is called directly here, since create() ends with centred text and would hide
    // the left and top defaults that init leaves.
    auto* left = newAutoreleased<LabelTTF>();
    ASSERT_TRUE(left->initWithString("Hello", kTtfFont, 20));
    EXPECT_EQ(left->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(left->getVerticalAlignment(), TextVAlignment::TOP);

    LabelTTF* empty = LabelTTF::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(empty->getFontSize(), 12);
    EXPECT_EQ(empty->getTextureRenderCount(), 0u);
    EXPECT_TRUE(empty->getContentSize().equals(Size(0, 0)));
}

TEST_F(LabelTTFTest, RendersOnlyOnRealChanges) {
    LabelTTF* label = LabelTTF::create();
    ASSERT_NE(label, nullptr);
    label->setFontSize(30);  // no text: stored only
    label->setFontName(kTtfFont);
    EXPECT_EQ(label->getTextureRenderCount(), 0u);
    // The first text renders once, with the size 30 and the font stored above.
    label->setString("abc");
    EXPECT_EQ(label->getTextureRenderCount(), 1u);
    const float height30 = label->getContentSize().height;
    // Setting a value the label already has is skipped, white being the fill colour from the
    // start, so the count stays at 1.
    label->setString("abc");
    label->setFontSize(30);
    label->disableStroke(true);  // no stroke: nothing
    label->disableShadow(true);
    label->setFontFillColor(Color3B::WHITE);
    EXPECT_EQ(label->getTextureRenderCount(), 1u);

    // The first call renders and takes the count to 2; the second repeats the same values and adds
    // nothing.
    label->enableShadow(Size(2, -2), 0.5f, 1, true);
    label->enableShadow(Size(2, -2), 0.5f, 1, true);
    EXPECT_EQ(label->getTextureRenderCount(), 2u);
    label->enableStroke(Color3B(0, 0, 255), 1, false);  // shown at the next rendering
    // One rendering brings in both the new size and the waiting stroke, so the count goes from 2
    // to 3, not 4.
    label->setFontSize(10);
    EXPECT_EQ(label->getTextureRenderCount(), 3u);
    EXPECT_LT(label->getContentSize().height, height30);
    EXPECT_TRUE(label->buildTextDefinition(false).strokeEnabled);

    // A definition equal to the label's still renders; one without shadow leaves the shadow on.
    FontDefinition definition = label->getTextDefinition();
    definition.shadowEnabled = false;
    label->setTextDefinition(definition);
    EXPECT_EQ(label->getTextureRenderCount(), 4u);
    EXPECT_TRUE(label->getTextDefinition().shadowEnabled);

    label->setString("");  // an empty text after a non-empty one renders once more
    EXPECT_EQ(label->getTextureRenderCount(), 5u);
    // The text is empty and the empty rendering is done, so these setters store their values and
    // the count stays at 5.
    label->setFontSize(40);
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    label->setDimensions(Size(10, 10));
    EXPECT_EQ(label->getTextureRenderCount(), 5u);
}

TEST_F(LabelTTFTest, ContentScaleTwoRendersInPixels) {
    // The factor must be set before the label is created, because creation already renders the
    // texture.
    director->setContentScaleFactor(2);
    LabelTTF* label = LabelTTF::create("Box", kTtfFont, 12.7f, Size(100, 40), TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 200u);
    EXPECT_EQ(label->getTexture()->getPixelsHigh(), 80u);
    EXPECT_TRUE(label->getContentSize().equals(Size(100, 40)));
    label->enableShadow(Size(2, -2), 0.5f, 1, true);
    FontDefinition pixels = label->buildTextDefinition(true);
    // The size is scaled first and cut to a whole number afterwards: 12.7 x 2 = 25.4 gives 25,
    // where cutting first would give 24. In points the same size reads 12.
    EXPECT_EQ(pixels.fontSize, 25);
    EXPECT_TRUE(pixels.fontDimensions.equals(Size(200, 80)));
    // Lengths such as the offset and the dimensions are doubled, while opacity and blur pass
    // through unscaled.
    EXPECT_TRUE(pixels.shadowOffset.equals(Size(4, -4)));
    EXPECT_FLOAT_EQ(pixels.shadowOpacity, 0.5f);
    EXPECT_FLOAT_EQ(pixels.shadowBlur, 1);
    // The content size is the rendered pixel size (the shadow widens it) in points.
    EXPECT_FLOAT_EQ(label->getContentSize().width, label->getTexture()->getPixelsWide() / 2.0f);
    FontDefinition points = label->getTextDefinition();
    EXPECT_EQ(points.fontSize, 12);
    EXPECT_TRUE(points.fontDimensions.equals(Size(100, 40)));
    EXPECT_TRUE(points.shadowOffset.equals(Size(2, -2)));
    // The factor belongs to the director, not to the label, so it is put back to 1.
    director->setContentScaleFactor(1);
}

TEST_F(LabelTTFTest, ChineseTextHasInk) {
    LabelTTF* label = LabelTTF::create("\xe4\xb8\xad\xe6\x96\x87", kTtfFont, 40);  // two Chinese characters
    ASSERT_NE(label, nullptr);
    const Size size = label->getContentSize();
    // An assertion that stops the test, because the loops below take their bounds from this size.
    ASSERT_GT(size.width, 40);
    // With the anchor in the lower left corner the label starts at the screen's origin, so the
    // loops can scan from (0, 0).
    label->setAnchorPoint(Point(0, 0));
    sprite_test::beginScreen(gl().width(), gl().height());
    label->visit();
    std::vector<std::uint8_t> frame = gl().read();
    // Rows in the frame run from the top, four bytes a pixel, hence the flip: y = 0 reads row
    // height - 1. The first byte of a pixel above 128 counts as ink.
    int ink = 0;
    for (int y = 0; y < static_cast<int>(size.height); ++y)
        for (int x = 0; x < static_cast<int>(size.width); ++x)
            ink += frame[(static_cast<size_t>(gl().height() - 1 - y) * gl().width() + x) * 4] > 128;
    EXPECT_GT(ink, 100);
}

// A text of the same size is drawn into the label's own texture in place; a texture somebody
// else holds, or one of another size, is left alone and a new one made.
TEST_F(LabelTTFTest, ANewTextOfTheSameSizeIsDrawnIntoTheSameTexture) {
    // Retained keeps the label alive when the pool is cleared below; the fixed dimensions give
    // both texts a texture of the same size.
    Retained<LabelTTF> label(LabelTTF::create("8888", kTtfFont, 30, Size(120, 40), TextHAlignment::LEFT));
    ASSERT_NE(label.get(), nullptr);
    label->setAnchorPoint(Point(0, 0));
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();  // only the label holds its texture now
    // Draws the label on a fresh screen and counts the bright pixels of its 120 x 40 box, so it
    // measures what the texture holds now.
    auto ink = [&] {
        sprite_test::beginScreen(gl().width(), gl().height());
        label->visit();
        std::vector<std::uint8_t> frame = gl().read();
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x) count += frame[(static_cast<size_t>(gl().height() - 1 - y) * gl().width() + x) * 4] > 128;
        return count;
    };
    const int eights = ink();
    Texture2D* first = label->getTexture();
    label->setString(".");
    EXPECT_EQ(label->getTexture(), first);
    EXPECT_EQ(label->getTextureRenderCount(), 2u);
    const int dot = ink();
    EXPECT_GT(eights, 200);
    // Were the old pixels still there, both counts would be equal. With 400 pixels for the eights,
    // the dot must stay below 40.
    EXPECT_LT(dot * 10, eights) << "the new text is what the texture shows";

    // A second owner: drawing in place would now change the picture under it, so the label has to
    // take a new texture.
    Retained<Texture2D> held(first);
    label->setString("8888");
    EXPECT_NE(label->getTexture(), first);
    EXPECT_NEAR(ink(), eights, eights / 20);
    // Letting go and clearing the pool leaves the label as sole owner again, so it is the new size
    // that rules out drawing in place.
    held = nullptr;
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();

    label->setDimensions(Size(200, 40));
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 200u);
}

}  // namespace
