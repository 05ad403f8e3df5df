// Sprites: texture coordinates of rotated and flipped frames, trim offsets, colours, batched
// visibility, and what a free sprite draws on the headless surface.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>

#include "tessera/base/DrawCallCount.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// All cases run on the sprite fixture, which supplies gl(), glPixelNear and the collected GL
// limits.
class SpriteTest : public SpriteFixture {};

// Exact for the binary fractions used here.
void expectTexCoords(const QuadVertex& v, float u, float w) {
    // The vertex already takes the name v, so the second texture coordinate is passed as w.
    EXPECT_FLOAT_EQ(v.texCoords.u, u);
    EXPECT_FLOAT_EQ(v.texCoords.v, w);
}

// Each row builds a sprite in make and inspects it in check, so a new case needs no change to the
// loop below.
TEST_F(SpriteTest, FramesFlipsOffsetsAndColoursTable) {
    Texture2D* sheet = solidTexture(256, 256);
    struct Case {
        const char* name;
        std::function<Sprite*()> make;
        std::function<void(Sprite*)> check;
    };
    const Case cases[] = {
        {"a rotated 32x64 frame at (10, 20) of a 256 sheet",
         [&] {
             // A rotated frame is given by its upright size: 32x64 here, but it covers 64x32
             // pixels of the sheet.
             return Sprite::createWithSpriteFrame(
                 SpriteFrame::createWithTexture(sheet, Rect(10, 20, 32, 64), true, Point(0, 0), Size(32, 64)));
         },
         [](Sprite* s) {
             const TexturedQuad& q = s->getQuad();
             // The sheet area starts at (10, 20) and has width and height exchanged: 10 + 64 = 74
             // across and 20 + 32 = 52 down.
             float left = 10 / 256.0f, right = 74 / 256.0f, top = 20 / 256.0f, bottom = 52 / 256.0f;
             // The sprite's left edge, from bl up to tl, runs along the top of the sheet area from
             // u = 10/256 to 74/256, which is the quarter turn being undone.
             expectTexCoords(q.bl, left, top);
             expectTexCoords(q.br, left, bottom);
             expectTexCoords(q.tl, right, top);
             expectTexCoords(q.tr, right, bottom);
             // The content size stays upright; the turn affects the texture coordinates alone.
             EXPECT_TRUE(s->getContentSize().equals(Size(32, 64)));
         }},
        {"flipX swaps left and right and negates the trim offset",
         [&] {
             Sprite* s = Sprite::createWithSpriteFrame(
                 SpriteFrame::createWithTexture(sheet, Rect(0, 0, 64, 32), false, Point(2, -3), Size(70, 40)));
             // The flip comes after the frame is set, so the quad and the offset must be worked
             // out again rather than once at creation.
             s->setFlipX(true);
             return s;
         },
         [](Sprite* s) {
             const TexturedQuad& q = s->getQuad();
             // The frame spans u 0 to 64/256 = 0.25 and v 0 to 32/256 = 0.125. The left corners
             // now carry the larger u, while v is as it would be unflipped.
             expectTexCoords(q.bl, 0.25f, 0.125f);
             expectTexCoords(q.br, 0.0f, 0.125f);
             expectTexCoords(q.tl, 0.25f, 0.0f);
             expectTexCoords(q.tr, 0.0f, 0.0f);
             // -2 + (70 - 64) / 2 and -3 + (40 - 32) / 2.
             EXPECT_TRUE(s->getOffsetPosition().equals(Point(1, 1)));
         }},
        {"flipY swaps top and bottom",
         [&] {
             Sprite* s = Sprite::createWithTexture(sheet, Rect(0, 0, 64, 32));
             s->setFlipY(true);
             return s;
         },
         [](Sprite* s) {
             // Unflipped, the bottom-left corner would have v = 32/256 = 0.125 and the top-left 0;
             // the flip exchanges the two and leaves u alone.
             expectTexCoords(s->getQuad().bl, 0.0f, 0.0f);
             expectTexCoords(s->getQuad().tl, 0.0f, 0.125f);
         }},
        {"a trimmed 50x40 frame of 60x60 with offset (2, -3)",
         [&] {
             return Sprite::createWithSpriteFrame(
                 SpriteFrame::createWithTexture(sheet, Rect(0, 0, 50, 40), false, Point(2, -3), Size(60, 60)));
         },
         [](Sprite* s) {
             // The trim offset counts from the centre of the full size: 2 + (60 - 50) / 2 = 7 and
             // -3 + (60 - 40) / 2 = 7.
             EXPECT_TRUE(s->getOffsetPosition().equals(Point(7, 7)));
             EXPECT_TRUE(s->getContentSize().equals(Size(60, 60)));
             // The free sprite's vertices: the trimmed rectangle inside its content size.
             EXPECT_FLOAT_EQ(s->getQuad().bl.vertices.x, 7);
             // The far corner is the offset plus the trimmed size, 7 + 50 = 57 and 7 + 40 = 47,
             // not the full 60.
             EXPECT_FLOAT_EQ(s->getQuad().tr.vertices.x, 57);
             EXPECT_FLOAT_EQ(s->getQuad().tr.vertices.y, 47);
         }},
        {"opacity 128 with opacityModifyRGB",
         [&] {
             Sprite* s = Sprite::createWithTexture(sheet);
             s->setOpacityModifyRGB(true);
             s->setOpacity(128);
             return s;
         },
         [](Sprite* s) {
             // The default white is scaled by the opacity, 255 * 128 / 255 = 128, so all four
             // channels agree.
             EXPECT_EQ(s->getQuad().tl.colors, Color4B(128, 128, 128, 128));
             EXPECT_EQ(s->getQuad().br.colors, Color4B(128, 128, 128, 128));
         }},
        {"opacity 128 with straight alpha keeps the colour",
         [&] {
             Sprite* s = Sprite::createWithTexture(sheet);
             // The sheet holds raw, unpremultiplied pixels, so the opacity goes into alpha and the
             // three colour channels reach the vertices unscaled.
             s->setColor(Color3B(10, 20, 30));
             s->setOpacity(128);
             return s;
         },
         [](Sprite* s) { EXPECT_EQ(s->getQuad().tl.colors, Color4B(10, 20, 30, 128)); }},
        {"no texture: the shared 2x2 white, straight alpha",
         [] { return Sprite::create(); },
         [](Sprite* s) {
             // A fatal assertion leaves just this lambda, but that is enough to keep the lines
             // below from using a null texture.
             ASSERT_NE(s->getTexture(), nullptr);
             // Comparing pointers, not pixels, shows that the sprite uses the cached texture and
             // has not made one of its own.
             EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->textureForKey("cc_2x2_white_image"));
             EXPECT_EQ(s->getTexture()->getPixelsWide(), 2u);
             EXPECT_EQ(s->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
             EXPECT_FALSE(s->isOpacityModifyRGB());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = c.make();
        // Null ends the whole test here, before check dereferences the sprite; the remaining rows
        // are then not run.
        ASSERT_NE(sprite, nullptr);
        c.check(sprite);
    }
}

// Every factory reports a missing file, texture, frame or frame name by returning null, so callers
// must check the result.
TEST_F(SpriteTest, CreationFailsWithoutItsSource) {
    EXPECT_EQ(Sprite::create("no/such/image.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
}

TEST_F(SpriteTest, ABatchedSpriteUnderAnInvisibleBatchedParentCollapses) {
    auto* batch = SpriteBatchNode::createWithTexture(solidTexture(64, 64));
    // Parent and child take the batch's own texture, since one atlas draws all its quads with a
    // single texture.
    auto* parent = Sprite::createWithTexture(batch->getTexture(), Rect(0, 0, 16, 16));
    auto* child = Sprite::createWithTexture(batch->getTexture(), Rect(0, 0, 8, 8));
    parent->setPosition(Point(100, 100));
    child->setPosition(Point(20, 20));
    batch->addChild(parent);
    parent->addChild(child);
    beginScreen(gl().width(), gl().height());
    // The visit brings the transforms up to date and writes the quads into the atlas; the values
    // read next exist only after it.
    batch->visit();
    const TexturedQuad& shown = batch->getTextureAtlas()->peekQuads()[child->getAtlasIndex()];
    // Batched quads are in the batch node's space: parent (100, 100) - anchor 8, child 20 - 4.
    EXPECT_FLOAT_EQ(shown.bl.vertices.x, 100 - 8 + 20 - 4);

    // Only the parent is hidden. The child's own visible flag is untouched, so what follows shows
    // that hiding is passed down.
    parent->setVisible(false);
    batch->visit();
    const TexturedQuad& hidden = batch->getTextureAtlas()->peekQuads()[child->getAtlasIndex()];
    // With all four corners at (0, 0) the quad has no area and draws nothing, while the child
    // keeps its place in the atlas.
    for (const QuadVertex* v : {&hidden.tl, &hidden.bl, &hidden.tr, &hidden.br}) {
        EXPECT_EQ(v->vertices.x, 0.0f);
        EXPECT_EQ(v->vertices.y, 0.0f);
    }
    EXPECT_TRUE(child->isShouldBeHidden());
}

TEST_F(SpriteTest, AFreeSpriteDrawsItsTextureWhereItIs) {
    // Left half red, right half blue.
    Texture2D* texture = makeTexture(64, 32, [](int x, int) {
        return x < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(Point(100, 100));
    beginScreen(gl().width(), gl().height());
    // The counter keeps running across tests, so the draw is measured as a difference and not as
    // an absolute number.
    std::uint32_t before = drawCallCount;
    sprite->visit();
    EXPECT_EQ(drawCallCount, before + 1);
    // Centred on (100, 100): x 68 .. 132, y 84 .. 116.
    EXPECT_TRUE(glPixelNear(70, 100, {255, 0, 0, 255}));
    // The probes at x 98 and 102 sit two pixels either side of the seam at x = 100, and y 86 and
    // 114 two pixels inside the bottom and top edges.
    EXPECT_TRUE(glPixelNear(98, 86, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(102, 114, {0, 0, 255, 255}));
    EXPECT_TRUE(glPixelNear(130, 100, {0, 0, 255, 255}));
    // Two pixels beyond the left edge at 68, and in the next line two above the top edge at 116,
    // the cleared black must remain.
    EXPECT_TRUE(glPixelNear(66, 100, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(100, 118, {0, 0, 0, 255}));
}

TEST_F(SpriteTest, ATexturelessSpriteDrawsWhiteTintedByItsColour) {
    Sprite* sprite = Sprite::create();
    // The rectangle gives the sprite its 40x20 size; the shared texture is just 2x2, but every
    // texel in it is white.
    sprite->setTextureRect(Rect(0, 0, 40, 20));
    sprite->setPosition(Point(200, 300));
    Sprite* tinted = Sprite::create();
    tinted->setTextureRect(Rect(0, 0, 40, 20));
    // White multiplied by the vertex colour gives that colour unchanged, so the pixel read back
    // should be pure green.
    tinted->setColor(Color3B(0, 255, 0));
    tinted->setPosition(Point(300, 300));
    beginScreen(gl().width(), gl().height());
    sprite->visit();
    tinted->visit();
    EXPECT_TRUE(glPixelNear(200, 300, {255, 255, 255, 255}));
    EXPECT_TRUE(glPixelNear(300, 300, {0, 255, 0, 255}));
    // The sprites cover x 180 to 220 and 280 to 320, so x = 250 lies in the gap and stays black.
    EXPECT_TRUE(glPixelNear(250, 300, {0, 0, 0, 255}));
}

}  // namespace
