// Bitmap-font labels on tests/fixtures/labels/blocks.fnt (written by make_fixtures.py): line
// height 32; every glyph a 10 x 20 white block drawn 1 right and 6 down of the pen, advance 12;
// kerning A then V -2; a glyph "~" with a negative width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/labels/CCBMFontConfiguration.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/textures/TextureAtlas.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;

namespace {

constexpr const char* kFont = "blocks.fnt";

class LabelBMFontTest : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("labels").c_str());
    }
    static Sprite* glyph(LabelBMFont* label, int index) { return static_cast<Sprite*>(label->getChildByTag(index)); }
    static float x(LabelBMFont* label, int index) { return glyph(label, index)->getPosition().x; }
    static float y(LabelBMFont* label, int index) { return glyph(label, index)->getPosition().y; }
    // Each parse of the font logs its broken glyph once.
    static int parses(const vorta::test::ScopedLogCapture& log) {
        int count = 0;
        for (const std::string& line : log.lines()) count += line.find("LabelBMFont: glyph 126") != std::string::npos;
        return count;
    }
    static std::string laidOut(LabelBMFont* label) {
        const auto& units = label->getLaidOutString();
        return std::string(units.begin(), units.end());
    }
};

TEST_F(LabelBMFontTest, ConfigurationReadsMetricsKerningAndSkipsBrokenGlyphs) {
    vorta::test::ScopedLogCapture log;
    CCBMFontConfiguration* font = loadFontConfiguration(kFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getCommonHeight(), 32);
    EXPECT_EQ(font->getPadding().top, 1);
    EXPECT_EQ(font->getPadding().right, 2);
    EXPECT_EQ(font->getPadding().bottom, 3);
    EXPECT_EQ(font->getPadding().left, 4);
    EXPECT_EQ(font->getAtlasName(), "blocks.png");  // the .fnt's folder (none here) and the page name
    const BMFontDef* a = font->glyphForCharacter('a');
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->rect.equals(Rect(112, 0, 10, 20)));
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 6);
    EXPECT_EQ(a->xAdvance, 12);
    EXPECT_EQ(font->kerningAmountForPair('A', 'V'), -2);
    EXPECT_EQ(font->kerningAmountForPair('V', 'A'), 0);
    EXPECT_EQ(font->glyphForCharacter('~'), nullptr);
    EXPECT_EQ(font->getCharacterSet().count('~'), 0u);
    EXPECT_TRUE(log.contains("LabelBMFont: glyph 126"));
    EXPECT_EQ(loadFontConfiguration("absent.fnt"), nullptr);
    EXPECT_EQ(LabelBMFont::create("a", "absent.fnt"), nullptr);
}

TEST_F(LabelBMFontTest, LinesStackFromTheTopAndATrailingNewlineAddsNone) {
    LabelBMFont* label = LabelBMFont::create("ab\ncd", kFont);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(Size(24, 64)));
    EXPECT_EQ(label->getChildrenCount(), 4u);  // the newline has no sprite
    EXPECT_EQ(glyph(label, 2), nullptr);
    // Centre x = pen + xoffset + width / 2; centre y = line top - yoffset - height / 2.
    EXPECT_FLOAT_EQ(x(label, 0), 6);
    EXPECT_FLOAT_EQ(y(label, 0), 48);
    EXPECT_FLOAT_EQ(x(label, 1), 18);
    EXPECT_FLOAT_EQ(x(label, 3), 6);
    EXPECT_FLOAT_EQ(y(label, 3), 16);

    label->setString("ab\n");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 32);
    EXPECT_FLOAT_EQ(y(label, 0), 16);
}

TEST_F(LabelBMFontTest, KerningMovesTheSecondGlyphAndAllAfterIt) {
    LabelBMFont* av = LabelBMFont::create("AVA", kFont);
    LabelBMFont* va = LabelBMFont::create("VAV", kFont);
    ASSERT_TRUE(av && va);
    EXPECT_FLOAT_EQ(x(av, 1), 16);
    EXPECT_FLOAT_EQ(x(av, 2), 28);
    EXPECT_FLOAT_EQ(av->getContentSize().width, 34);
    EXPECT_FLOAT_EQ(x(va, 1), 18);
    EXPECT_FLOAT_EQ(x(va, 2), 28);  // A then V again
}

TEST_F(LabelBMFontTest, BreaksLinesByWordsOrAtTheGlyph) {
    // Eight glyphs fit in 100 points (the eighth ends at 95).
    LabelBMFont* words = LabelBMFont::create("abc defghijklmn op", kFont, 100);
    ASSERT_NE(words, nullptr);
    // The long word moves whole and is never split; the next word does not fit after it.
    EXPECT_EQ(laidOut(words), "abc\ndefghijklmn\nop");
    EXPECT_FLOAT_EQ(x(words, 4), 6);  // d starts the second line
    EXPECT_LT(y(words, 4), y(words, 0));
    EXPECT_STREQ(words->getString(), "abc defghijklmn op");

    LabelBMFont* glyphs = LabelBMFont::create("abcdefghijkl", kFont, 100);
    ASSERT_NE(glyphs, nullptr);
    glyphs->setLineBreakWithoutSpace(true);
    EXPECT_EQ(laidOut(glyphs), "abcdefgh\nijkl");
    EXPECT_FLOAT_EQ(x(glyphs, 9), 6);  // i starts the second line
    EXPECT_FLOAT_EQ(glyphs->getContentSize().height, 64);

    // Other children than glyphs are not taken for glyphs: the search stops at the text's end.
    glyphs->addChild(Sprite::createWithTexture(glyphs->getTexture(), Rect(0, 0, 4, 4)));
    glyphs->setWidth(50);
    EXPECT_EQ(laidOut(glyphs), "abcd\nefgh\nijkl");
}

TEST_F(LabelBMFontTest, AGlyphWiderThanTheWidthEndsUpAloneOnItsLine) {
    // 10-point glyphs in a label 5 points wide: breaking ends, and every glyph starts a line.
    struct Case {
        const char* text;
        bool withoutSpaces;
        const char* laidOut;
    };
    for (const Case& c : {Case{"abc", true, "a\nb\nc"}, Case{"a b c", true, "a \nb \nc"},
                          Case{"a b c", false, "a\nb\nc"}, Case{"ab\ncd", true, "a\nb\nc\nd"}}) {
        SCOPED_TRACE(std::string(c.text) + (c.withoutSpaces ? " without spaces" : " by words"));
        LabelBMFont* label = LabelBMFont::create(c.text, kFont, 5);
        ASSERT_NE(label, nullptr);
        label->setLineBreakWithoutSpace(c.withoutSpaces);
        ASSERT_EQ(laidOut(label), c.laidOut);
        const std::string text = laidOut(label);
        float lastY = 1e9f;
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\n' || text[k] == ' ') continue;
            EXPECT_FLOAT_EQ(x(label, static_cast<int>(k)), 6) << k;
            EXPECT_LT(y(label, static_cast<int>(k)), lastY) << k;
            lastY = y(label, static_cast<int>(k));
        }
    }
}

TEST_F(LabelBMFontTest, RightAlignmentEndsEveryLineAtTheContentWidth) {
    LabelBMFont* label = LabelBMFont::create("ab\nabcd", kFont, kLabelAutomaticWidth, TextHAlignment::RIGHT);
    ASSERT_NE(label, nullptr);
    const float width = label->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 48);
    for (int last : {1, 6}) {
        SCOPED_TRACE(last);
        EXPECT_FLOAT_EQ(x(label, last) + glyph(label, last)->getContentSize().width / 2, width);
    }
    EXPECT_FLOAT_EQ(x(label, 0), 31);
    label->setAlignment(TextHAlignment::CENTER);
    EXPECT_FLOAT_EQ(x(label, 0) - 6, (48 - 23) / 2.0f);
}

TEST_F(LabelBMFontTest, ShorterTextHidesSurplusGlyphsAndTintReachesEveryGlyph) {
    LabelBMFont* label = LabelBMFont::create("abcd", kFont);
    ASSERT_NE(label, nullptr);
    Sprite* third = glyph(label, 2);
    label->setString("ab");
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_FALSE(glyph(label, 2)->isVisible());
    EXPECT_FALSE(glyph(label, 3)->isVisible());
    label->setString("xyz");
    EXPECT_EQ(glyph(label, 2), third);  // reused
    EXPECT_TRUE(third->isVisible());

    label->setColor(Color3B(255, 0, 0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(glyph(label, i)->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_FALSE(label->isCascadeColorEnabled());
    label->setOpacity(128);
    EXPECT_EQ(glyph(label, 0)->getDisplayedOpacity(), 128);

    label->setOpacity(255);
    label->setAnchorPoint(Point(0, 0));
    sprite_test::beginScreen(gl().width(), gl().height());
    label->visit();
    // x's block spans x 1 to 11 and y 6 to 26 from the bottom.
    EXPECT_TRUE(glPixelNear(6, 16, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(18, 16, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(12, 16, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(6, 28, {0, 0, 0, 255}));
}

// A label made with one text and given another.
struct TextChange {
    const char* before;
    const char* after;
    float width;
    TextHAlignment alignment;
    bool firstGlyphLast = false;  // the first glyph moved behind the others among the children
};

// A label given a new text shows what a label made with that text shows: the same glyphs visible
// at the same places with the same rectangles, and the same size; for texts longer and shorter
// than before, over lines, wrapped to a width and centred, for no text at all, for glyphs that
// come where a newline had none (and the other way round), and for glyphs no longer in the order
// of their tags among the children.
TEST_F(LabelBMFontTest, ANewTextLaysOutAsALabelMadeWithIt) {
    const TextChange cases[] = {{"ab", "AVx cd", kLabelAutomaticWidth, TextHAlignment::LEFT},
                          {"abcdefgh", "xy", kLabelAutomaticWidth, TextHAlignment::LEFT},
                          {"ab", "ab\ncd e\n", kLabelAutomaticWidth, TextHAlignment::CENTER},
                          {"abc def", "abcd efgh ijk", 50, TextHAlignment::RIGHT},
                          {"abc", "", kLabelAutomaticWidth, TextHAlignment::LEFT},
                          {"", "a~b", kLabelAutomaticWidth, TextHAlignment::LEFT},
                          {"a\nb", "abcd", kLabelAutomaticWidth, TextHAlignment::LEFT},
                          {"abcd", "a\ncd", kLabelAutomaticWidth, TextHAlignment::LEFT},
                          {"abcd", "xyz", kLabelAutomaticWidth, TextHAlignment::LEFT, true}};
    // Asked first: its glyph sprites are made before the new text and laid out from then on;
    // otherwise the sprites are made after it, from what the label kept of its glyphs.
    for (bool askedFirst : {false, true})
    for (const TextChange& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after + (askedFirst ? ", asked first" : ""));
        LabelBMFont* changed = LabelBMFont::create(c.before, kFont, c.width, c.alignment, Point(0, 0));
        LabelBMFont* made = LabelBMFont::create(c.after, kFont, c.width, c.alignment, Point(0, 0));
        ASSERT_NE(changed, nullptr);
        ASSERT_NE(made, nullptr);
        if (askedFirst) changed->getChildrenCount();
        if (c.firstGlyphLast) {
            changed->reorderChild(glyph(changed, 0), 100);
            changed->sortAllChildren();
            ASSERT_EQ(changed->getChildren()->getLastObject(), glyph(changed, 0));
        }
        changed->setString(c.after);
        EXPECT_EQ(laidOut(changed), laidOut(made));
        if (*c.after) {
            EXPECT_EQ(changed->getContentSize().width, made->getContentSize().width);
            EXPECT_EQ(changed->getContentSize().height, made->getContentSize().height);
        }
        for (int i = 0; i < 16; ++i) {
            Sprite* a = glyph(changed, i);
            Sprite* b = glyph(made, i);
            bool shownA = a && a->isVisible(), shownB = b && b->isVisible();
            EXPECT_EQ(shownA, shownB) << i;
            if (!shownA || !shownB) continue;
            EXPECT_EQ(a->getPosition().x, b->getPosition().x) << i;
            EXPECT_EQ(a->getPosition().y, b->getPosition().y) << i;
            EXPECT_TRUE(a->getTextureRect().equals(b->getTextureRect())) << i;
        }
    }
}

// The quads in the atlas, those of hidden sprites (all corners at the origin) left out.
std::vector<TexturedQuad> drawnQuads(LabelBMFont* label) {
    std::vector<TexturedQuad> quads;
    const TextureAtlas* atlas = label->getTextureAtlas();
    for (int i = 0; i < atlas->getTotalQuads(); ++i) {
        const TexturedQuad& q = atlas->peekQuads()[i];
        if (q.tr.vertices.x != 0 || q.tr.vertices.y != 0 || q.bl.vertices.x != 0 || q.bl.vertices.y != 0) quads.push_back(q);
    }
    return quads;
}

bool sameQuad(const TexturedQuad& a, const TexturedQuad& b) {
    for (auto [p, q] : {std::pair{&a.bl, &b.bl}, {&a.br, &b.br}, {&a.tl, &b.tl}, {&a.tr, &b.tr}}) {
        if (p->vertices.x != q->vertices.x || p->vertices.y != q->vertices.y || p->vertices.z != q->vertices.z ||
            p->texCoords.u != q->texCoords.u || p->texCoords.v != q->texCoords.v || p->colors.r != q->colors.r ||
            p->colors.g != q->colors.g || p->colors.b != q->colors.b || p->colors.a != q->colors.a)
            return false;
    }
    return true;
}

// A label nobody asked for its children makes no sprites but writes the quads its sprites would
// write when drawn, over changes of text, width, alignment, colour and opacity; asked, it has them.
TEST_F(LabelBMFontTest, ALabelWithoutSpritesWritesTheQuadsItsSpritesWould) {
    const TextChange cases[] = {{"abcdefgh", "AV xy", kLabelAutomaticWidth, TextHAlignment::LEFT},
                          {"ab", "abcd efgh ijk", 50, TextHAlignment::RIGHT},
                          {"a\nbc", "ab\ncd e\n", kLabelAutomaticWidth, TextHAlignment::CENTER}};
    for (const TextChange& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        LabelBMFont* label = LabelBMFont::create(c.before, kFont, c.width, c.alignment, Point(0, 0));
        ASSERT_NE(label, nullptr);
        label->setString(c.after);
        label->setColor(Color3B(255, 64, 0));
        label->setOpacity(200);
        label->setOpacityModifyRGB(true);
        const std::vector<TexturedQuad> written = drawnQuads(label);
        EXPECT_EQ(label->getDescendants()->count(), label->getChildrenCount());  // asked: the sprites are made
        sprite_test::beginScreen(gl().width(), gl().height());
        label->visit();  // the sprites write their quads
        const std::vector<TexturedQuad> drawn = drawnQuads(label);
        ASSERT_EQ(written.size(), drawn.size());
        ASSERT_FALSE(written.empty());
        for (size_t i = 0; i < written.size(); ++i) EXPECT_TRUE(sameQuad(written[i], drawn[i])) << i;
    }

    // Drawn without sprites: the glyph blocks of "xy" at 1..11 and 13..23, nothing between them.
    LabelBMFont* label = LabelBMFont::create("xy", kFont);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Point(0, 0));
    label->setColor(Color3B(0, 255, 0));
    sprite_test::beginScreen(gl().width(), gl().height());
    label->visit();
    EXPECT_TRUE(glPixelNear(6, 16, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(18, 16, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(12, 16, {0, 0, 0, 255}));
    EXPECT_EQ(glyph(label, 1)->getDisplayedColor(), Color3B(0, 255, 0));
}

// Whatever asks first (a child added, all removed, the descendants), the children it finds are the
// glyph sprites the layouts so far left, hidden ones included, in the order of their tags.
TEST_F(LabelBMFontTest, AnyRequestForTheChildrenFindsTheGlyphSprites) {
    LabelBMFont* added = LabelBMFont::create("abcd", kFont);
    ASSERT_NE(added, nullptr);
    added->setString("a\nb");
    Sprite* extra = Sprite::createWithTexture(added->getTexture(), Rect(0, 0, 4, 4));
    added->addChild(extra, 100);
    ASSERT_EQ(added->getChildrenCount(), 5u);  // the four glyphs "abcd" left, and the extra
    EXPECT_TRUE(glyph(added, 0)->isVisible());
    EXPECT_FALSE(glyph(added, 1)->isVisible());  // where the newline is now
    EXPECT_TRUE(glyph(added, 2)->isVisible());
    EXPECT_FALSE(glyph(added, 3)->isVisible());
    EXPECT_EQ(added->getChildren()->getLastObject(), extra);
    EXPECT_FLOAT_EQ(x(added, 2), 6);  // b starts the second line

    LabelBMFont* removed = LabelBMFont::create("abc", kFont);
    ASSERT_NE(removed, nullptr);
    removed->removeAllChildren();
    EXPECT_EQ(removed->getChildrenCount(), 0u);
    EXPECT_EQ(removed->getTextureAtlas()->getTotalQuads(), 0);
    removed->setString("xy");
    EXPECT_EQ(removed->getChildrenCount(), 2u);

    LabelBMFont* batch = LabelBMFont::create("ab cd", kFont);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->getDescendants()->count(), 5u);  // the space has a glyph
    for (unsigned int i = 0; i < 5; ++i) EXPECT_EQ(batch->getDescendants()->getObjectAtIndex(i), glyph(batch, static_cast<int>(i)));
}

TEST_F(LabelBMFontTest, LabelsShareTheConfigurationUntilThePurge) {
    vorta::test::ScopedLogCapture log;
    LabelBMFont* first = LabelBMFont::create("a", kFont);
    LabelBMFont* second = LabelBMFont::create("b", kFont);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getConfiguration(), second->getConfiguration());
    EXPECT_EQ(parses(log), 1);  // parsed once
    LabelBMFont::purgeCachedData();
    LabelBMFont* third = LabelBMFont::create("c", kFont);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->getConfiguration(), first->getConfiguration());
    EXPECT_EQ(parses(log), 2);

    third->setFntFile("absent.fnt");  // unreadable: the font stays
    EXPECT_STREQ(third->getFntFile(), kFont);
    EXPECT_NE(glyph(third, 0), nullptr);
}

}  // namespace
