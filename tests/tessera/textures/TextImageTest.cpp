// Text rendered into images and textures with real fonts: sizes, margins, alignment, wrapping,
// bundled and fallback faces, CJK.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Rect.h"
#include "tessera/platform/Image.h"
#include "tessera/textures/Texture2D.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/textures/TextureTestSupport.h"

using namespace tessera;

namespace {

// Options of one rendering; the defaults are plain white text without box, shadow or stroke.
struct Text {
    const char* text = "Hello";
    int width = 0, height = 0;
    int align = 0x11;
    const char* font = "DejaVu Sans";
    int size = 20;
    bool shadow = false;
    float dx = 0, dy = 0, opacity = 0, blur = 0;
    bool stroke = false;
    float strokeSize = 0;
};

struct Rendered {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool premultiplied = false;
    unsigned char alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Bounding box of the pixels with alpha above the threshold: minX, minY, maxX, maxY (-1s when empty).
    std::array<int, 4> ink(int threshold = 128) const {
        std::array<int, 4> box{INT_MAX, INT_MAX, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (alpha(x, y) > threshold) {
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
        if (box[2] < 0) box = {-1, -1, -1, -1};
        return box;
    }
};

Rendered render(const Text& t) {
    Image image;
    Rendered r;
    r.ok = image.initWithString(t.text, t.width, t.height, static_cast<Image::TextAlign>(t.align), t.font, t.size, 1, 1,
                                1, t.shadow, t.dx, t.dy, t.opacity, t.blur, t.stroke, 0, 0, 0, t.strokeSize);
    if (!r.ok) return r;
    r.width = image.getWidth();
    r.height = image.getHeight();
    r.rgba.assign(image.getData(), image.getData() + image.getDataLen());
    r.premultiplied = image.isPremultipliedAlpha();
    return r;
}

class TextImageTest : public ::testing::Test {
protected:
    void SetUp() override { os::Paths::instance().setBundleRoot(vorta::test::fixturePath("text")); }
    void TearDown() override {
        os::Paths::instance().reset();
        os::Settings::instance().unset("ui.systemFont");
    }
};

TEST_F(TextImageTest, AnUnboxedTextIsAsLargeAsItsLinesTogether) {
    Rendered one = render({});
    ASSERT_TRUE(one.ok);
    EXPECT_TRUE(one.premultiplied);
    EXPECT_GT(one.width, 40);
    EXPECT_GE(one.height, 20);
    EXPECT_LE(one.height, 30);
    auto ink = one.ink();
    EXPECT_GE(ink[0], 0);
    EXPECT_LT(ink[2], one.width);

    Text wide;
    wide.text = "Hello, world";
    Rendered longer = render(wide);
    Text two;
    two.text = "Hello\nHello, world";
    Rendered both = render(two);
    ASSERT_TRUE(longer.ok && both.ok);
    EXPECT_EQ(both.width, longer.width);
    EXPECT_EQ(both.height, 2 * one.height);
    EXPECT_EQ(longer.height, one.height);

    Text none;
    none.text = nullptr;
    EXPECT_FALSE(render(none).ok);
}

TEST_F(TextImageTest, StrokeAndShadowAddTheirMargins) {
    Rendered plain = render({});
    Text stroked;
    stroked.stroke = true;
    stroked.strokeSize = 1.5f;
    Rendered stroke = render(stroked);
    ASSERT_TRUE(plain.ok && stroke.ok);
    EXPECT_EQ(stroke.width, plain.width + 2);
    EXPECT_EQ(stroke.height, plain.height + 2);
    // The stroke is black around white text.
    auto ink = stroke.ink();
    bool darkEdge = false;
    for (int x = ink[0]; x <= ink[2] && !darkEdge; ++x) {
        const unsigned char* p = stroke.at(x, (ink[1] + ink[3]) / 2);
        darkEdge = p[3] > 200 && p[0] < 60;
    }
    EXPECT_TRUE(darkEdge);

    // Shadow (3, -5): three columns more at the right, five rows more at the bottom; the text keeps
    // its place at the top left and the black shadow falls right and down.
    Text shadowed;
    shadowed.shadow = true;
    shadowed.dx = 3;
    shadowed.dy = -5;
    shadowed.opacity = 1;
    Rendered shadow = render(shadowed);
    ASSERT_TRUE(shadow.ok);
    ASSERT_EQ(shadow.width, plain.width + 3);
    ASSERT_EQ(shadow.height, plain.height + 5);
    int textPixels = 0, shadowPixels = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            if (plain.alpha(x, y) != 255) continue;
            const unsigned char* p = shadow.at(x, y);
            EXPECT_TRUE(p[0] == 255 && p[3] == 255) << x << "," << y;
            textPixels += p[0] == 255 && p[3] == 255;
            const bool coveredByText = x + 3 < plain.width && y + 5 < plain.height && plain.alpha(x + 3, y + 5) > 0;
            if (!coveredByText) {
                const unsigned char* s = shadow.at(x + 3, y + 5);
                shadowPixels += s[3] == 255 && s[0] == 0;
            }
        }
    EXPECT_GT(textPixels, 50);
    EXPECT_GT(shadowPixels, 20);

    // Shadow (-3, 5) goes left and up: the text moves right by 3 and down by 5.
    shadowed.dx = -3;
    shadowed.dy = 5;
    Rendered upLeft = render(shadowed);
    ASSERT_TRUE(upLeft.ok);
    auto plainInk = plain.ink(), movedInk = upLeft.ink();
    EXPECT_EQ(movedInk[2], plainInk[2] + 3);
    EXPECT_EQ(movedInk[3], plainInk[3] + 5);
}

TEST_F(TextImageTest, AlignmentCodesPlaceTheInkInTheBox) {
    struct Case {
        int align;
        char h, v;  // l, c, r / t, c, b
    };
    const Case cases[] = {{0x11, 'l', 't'}, {0x13, 'c', 't'}, {0x12, 'r', 't'}, {0x31, 'l', 'c'}, {0x33, 'c', 'c'},
                          {0x32, 'r', 'c'}, {0x21, 'l', 'b'}, {0x23, 'c', 'b'}, {0x22, 'r', 'b'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Text t;
        t.text = "HI";
        t.width = 200;
        t.height = 100;
        t.align = c.align;
        Rendered r = render(t);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.width, 200);
        ASSERT_EQ(r.height, 100);
        auto ink = r.ink();
        const int centreX = (ink[0] + ink[2]) / 2, centreY = (ink[1] + ink[3]) / 2;
        if (c.h == 'l') {
            EXPECT_LT(ink[0], 6);
        }
        if (c.h == 'c') {
            EXPECT_NEAR(centreX, 100, 3);
        }
        if (c.h == 'r') {
            EXPECT_GT(ink[2], 193);
        }
        if (c.v == 't') {
            EXPECT_LT(ink[1], 10);
        }
        if (c.v == 'c') {
            EXPECT_NEAR(centreY, 50, 5);
        }
        if (c.v == 'b') {
            EXPECT_GT(ink[3], 88);
        }
    }
}

TEST_F(TextImageTest, LinesWrapAtSpacesWithinTheBoxWidth) {
    // Every glyph of the bundled monospaced face is 0.6 em wide: 6 px at 10 px, so three words and
    // their spaces (14 characters, 84 px) fit in 100 px and the fourth word goes to a second line.
    Text line;
    line.text = "aaaa";
    line.font = "fonts/TesseraTestMono.ttf";
    line.size = 10;
    Rendered single = render(line);
    Text wrapped = line;
    wrapped.text = "aaaa bbbb cccc dddd";
    wrapped.width = 100;
    Rendered r = render(wrapped);
    ASSERT_TRUE(single.ok && r.ok);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(r.height, 2 * single.height);
    // The second line holds "dddd" alone, from the left edge.
    int rightmost = -1;
    for (int y = single.height; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.alpha(x, y) > 128) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 15);
    EXPECT_LT(rightmost, 26);

    // A height that holds one line keeps one line.
    wrapped.height = single.height;
    Rendered cut = render(wrapped);
    ASSERT_TRUE(cut.ok);
    EXPECT_EQ(cut.height, single.height);
}

TEST_F(TextImageTest, BundledFontsByPathOrNameAndTheSystemFallback) {
    Text t;
    t.text = "iiiWWW";
    std::vector<Rendered> bundled;
    for (const char* name : {"fonts/TesseraTestMono.ttf", "TesseraTestMono", "Tessera Test Mono", "tessera test mono"}) {
        t.font = name;
        bundled.push_back(render(t));
        ASSERT_TRUE(bundled.back().ok) << name;
        EXPECT_EQ(bundled.back().rgba, bundled.front().rgba) << name;
    }
    // Monospaced: 6 glyphs of 0.6 em.
    EXPECT_NEAR(bundled.front().width, 6 * 12, 1);

    t.font = "DejaVu Sans";
    Rendered system = render(t);
    for (const char* unknown : {"Helvetica", "Marker Felt", "fonts/Missing.ttf", ""}) {
        t.font = unknown;
        Rendered fallback = render(t);
        ASSERT_TRUE(fallback.ok) << unknown;
        EXPECT_EQ(fallback.rgba, system.rgba) << unknown;
    }
    t.font = nullptr;
    EXPECT_EQ(render(t).rgba, system.rgba);
    EXPECT_NE(system.width, bundled.front().width);

    // Without a system font either, there is nothing to draw with.
    os::Settings::instance().set("ui.systemFont", "No Such Family");
    t.font = "Helvetica";
    EXPECT_FALSE(render(t).ok);
    t.font = "TesseraTestMono";
    EXPECT_TRUE(render(t).ok);
}

TEST_F(TextImageTest, ChineseTextDrawsWithTheCjkFace) {
    Text t;
    t.text = "你好世界";
    t.size = 16;
    Rendered r = render(t);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, 64);  // 16 px per ideograph
    auto ink = r.ink();
    ASSERT_GE(ink[0], 0);
    EXPECT_GT(ink[2] - ink[0], 50);
    int inked = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) inked += r.alpha(x, y) > 128;
    EXPECT_GT(inked, 100);
}

class TextTextureTest : public texture_test::TextureGLTest {
protected:
    void TearDown() override {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
        TextureGLTest::TearDown();
    }
};

TEST_F(TextTextureTest, StringTexturesFollowTheFontDefinition) {
    FontDefinition def;
    def.fontName = "DejaVu Sans";
    def.fontSize = 20;
    def.fontDimensions = Size(120, 40);
    def.fontAlignmentH = static_cast<TextHAlignment>(5);  // anything but 0 and 1 is right
    def.fontAlignmentV = TextVAlignment::BOTTOM;
    def.fontFillColor = Color3B(255, 0, 0);
    Texture2D texture;
    ASSERT_TRUE(texture.initWithString("Hi", def));
    EXPECT_EQ(texture.getPixelsWide(), 120u);
    EXPECT_EQ(texture.getPixelsHigh(), 40u);
    EXPECT_TRUE(texture.hasPremultipliedAlpha());
    EXPECT_EQ(texture.getPixelFormat(), Texture2D::PixelFormat::RGBA8888);

    // Drawn at half size in the bottom-left corner: the red ink sits in the right half and the
    // lower half of the drawn box.
    texture.drawInRect(Rect(0, 0, 60, 20));  // rows 44..63 of the read-back
    std::vector<std::uint8_t> frame = gl().read();
    int minX = 64, maxX = -1, minY = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * 64 + x) * 4];
            if (p[0] > 100) {
                EXPECT_LT(p[1], 40);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
            }
        }
    EXPECT_GT(minX, 32);
    EXPECT_LE(maxX, 60);
    EXPECT_GE(minY, 50);

    def.fontAlignmentV = static_cast<TextVAlignment>(3);
    Texture2D badAlignment;
    EXPECT_FALSE(badAlignment.initWithString("Hi", def));
    EXPECT_EQ(badAlignment.getName(), 0u);

    Texture2D simple;
    ASSERT_TRUE(simple.initWithString("Hi", "Helvetica", 20.7f, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP));
    EXPECT_GT(simple.getPixelsWide(), 10u);
    EXPECT_GE(simple.getPixelsHigh(), 20u);
}

}  // namespace
