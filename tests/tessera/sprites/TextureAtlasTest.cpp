// The texture atlas's quad bookkeeping (with its bounds checks) and drawing, and the atlas node's
// blending and colour.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/DrawCallCount.h"
#include "tessera/scene/Node.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/TextureCache.h"
#include "tessera/textures/AtlasNode.h"
#include "tessera/textures/TextureAtlas.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// Quads are told apart by a number in their top-left x, so a list of marks shows at once which
// quads an operation kept and in what order.
class TextureAtlasTest : public SpriteFixture {
protected:
    // An atlas of `capacity` holding quads marked 0 .. count - 1 (A, B, C ... as 0, 1, 2 ...).
    Retained<TextureAtlas> atlasWith(int count, int capacity = 10) {
        // Retained keeps the autoreleased atlas alive for as long as the test holds it.
        Retained<TextureAtlas> atlas(makeAutoreleased<TextureAtlas>(&TextureAtlas::initWithTexture,
                                                                    solidTexture(4, 4), capacity));
        for (int i = 0; i < count; ++i) {
            TexturedQuad q = markedQuad(static_cast<float>(i));
            // Updating the index just past the last quad also raises the total by one, so the loop
            // fills the atlas. The count may not exceed the capacity, because an update at the
            // capacity is refused.
            atlas->updateQuad(&q, i);
        }
        return atlas;
    }
    static std::vector<float> marks(TextureAtlas* atlas) {
        std::vector<float> out;
        // Only quads below the total are read; whatever lies in the rest of the capacity does not
        // count.
        for (int i = 0; i < atlas->getTotalQuads(); ++i) out.push_back(mark(atlas->peekQuads()[i]));
        return out;
    }
};

TEST_F(TextureAtlasTest, QuadOperationsKeepTheOrderTheyPromise) {
    struct Case {
        const char* name;
        int count;
        std::function<void(TextureAtlas*)> operation;
        std::vector<float> expected;
        bool refused = false;  // logged, nothing changed
    };
    // The mark 9 differs from the marks of the small atlases. In the full atlas, which already
    // holds a 9, a wrongly accepted insert at 0 would still show as a changed order.
    TexturedQuad x = markedQuad(9);
    // The arguments of a move are old index, number of quads and new index, where the new index is
    // the block's start in the finished order: (0, 2, 3) on 0 1 2 3 4 gives 2 3 4 0 1. The bounds
    // differ by operation: an update may go up to the capacity, an insert up to the current total,
    // and both ends of a moved block must fit within the total.
    const Case cases[] = {
        {"updateQuad at 5 of an empty atlas makes six quads", 0, [&](TextureAtlas* a) { a->updateQuad(&x, 5); },
         {0, 0, 0, 0, 0, 9}},
        {"insertQuad at the end appends", 3, [&](TextureAtlas* a) { a->insertQuad(&x, 3); }, {0, 1, 2, 9}},
        {"insertQuad at 1 moves the rest up", 3, [&](TextureAtlas* a) { a->insertQuad(&x, 1); }, {0, 9, 1, 2}},
        {"move (3, 1, 1): A D B C E", 5, [](TextureAtlas* a) { a->moveQuadsFromIndex(3, 1, 1); }, {0, 3, 1, 2, 4}},
        {"move (1, 1, 3): A C D B E", 5, [](TextureAtlas* a) { a->moveQuadsFromIndex(1, 1, 3); }, {0, 2, 3, 1, 4}},
        {"move a block of two forward", 5, [](TextureAtlas* a) { a->moveQuadsFromIndex(0, 2, 3); }, {2, 3, 4, 0, 1}},
        {"removeQuadsAtIndex (1, 2)", 5, [](TextureAtlas* a) { a->removeQuadsAtIndex(1, 2); }, {0, 3, 4}},
        {"removeQuadAtIndex of the last", 3, [](TextureAtlas* a) { a->removeQuadAtIndex(2); }, {0, 1}},
        {"resizeCapacity down cuts the quads", 5, [](TextureAtlas* a) { EXPECT_TRUE(a->resizeCapacity(3)); },
         {0, 1, 2}},
        {"resizeCapacity up keeps them", 3, [](TextureAtlas* a) { EXPECT_TRUE(a->resizeCapacity(40)); }, {0, 1, 2}},
        // Outside the bounds nothing happens.
        {"updateQuad at the capacity", 2, [&](TextureAtlas* a) { a->updateQuad(&x, 10); }, {0, 1}, true},
        {"updateQuad at -1", 2, [&](TextureAtlas* a) { a->updateQuad(&x, -1); }, {0, 1}, true},
        {"insertQuad past the end", 2, [&](TextureAtlas* a) { a->insertQuad(&x, 3); }, {0, 1}, true},
        {"insertQuad into a full atlas", 10, [&](TextureAtlas* a) { a->insertQuad(&x, 0); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"remove more than there is", 3, [](TextureAtlas* a) { a->removeQuadsAtIndex(2, 2); }, {0, 1, 2}, true},
        {"remove at the end", 3, [](TextureAtlas* a) { a->removeQuadAtIndex(3); }, {0, 1, 2}, true},
        {"move a block past the end", 3, [](TextureAtlas* a) { a->moveQuadsFromIndex(2, 2, 0); }, {0, 1, 2}, true},
        {"move a block to past the end", 3, [](TextureAtlas* a) { a->moveQuadsFromIndex(0, 2, 2); }, {0, 1, 2}, true},
        {"more total quads than the capacity", 3, [](TextureAtlas* a) { a->increaseTotalQuadsWith(8); }, {0, 1, 2}, true},
        {"resize above the limit", 3,
         [](TextureAtlas* a) { EXPECT_FALSE(a->resizeCapacity(TextureAtlas::kMaxLargeCapacity + 1)); }, {0, 1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a fresh atlas with capacity 10, so no operation sees the effects of an
        // earlier one.
        Retained<TextureAtlas> atlas = atlasWith(c.count);
        // The capture starts after the atlas is built, so that only lines logged by the operation
        // itself are counted.
        vorta::test::ScopedLogCapture logs;
        c.operation(atlas);
        EXPECT_EQ(marks(atlas), c.expected);
        // This works both ways: a refusal must leave a log line, and an accepted operation must
        // log nothing.
        EXPECT_EQ(!logs.lines().empty(), c.refused) << logs.text();
    }
}

TEST_F(TextureAtlasTest, ResizingKeepsTheCapacityItWasGivenAndTheIndices) {
    Retained<TextureAtlas> atlas = atlasWith(5);
    // The capacity falls from 10 to 3, below the five quads in use, so the total has to come down
    // with it.
    EXPECT_TRUE(atlas->resizeCapacity(3));
    EXPECT_EQ(atlas->getCapacity(), 3);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    // A refused resize must leave both the capacity and the total at the values of the last
    // successful one.
    EXPECT_FALSE(atlas->resizeCapacity(TextureAtlas::kMaxLargeCapacity + 1));
    EXPECT_EQ(atlas->getCapacity(), 3);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
}

TEST_F(TextureAtlasTest, AllQuadsDrawWithOneDrawCall) {
    // The projection and the cleared background must be in place before drawing, as the atlas sets
    // up neither.
    beginScreen(gl().width(), gl().height());
    Retained<TextureAtlas> atlas(
        makeAutoreleased<TextureAtlas>(&TextureAtlas::initWithTexture, solidTexture(4, 4, {0, 255, 0, 255}), 4));
    // Two quads side by side, through the plain texture program.
    for (int i = 0; i < 2; ++i) {
        // The quads start at x = 100 and x = 300 and are 50 wide, which leaves a gap from 150 to
        // 300 for the black probe.
        float x = 100.0f + 200.0f * i;
        TexturedQuad q{};
        // Each vertex lists position, colour and texture coordinates. The bottom corners take v =
        // 1 because row 0 of a texture is its top row.
        q.bl = {{x, 100, 0}, {255, 255, 255, 255}, {0, 1}};
        q.br = {{x + 50, 100, 0}, {255, 255, 255, 255}, {1, 1}};
        q.tl = {{x, 150, 0}, {255, 255, 255, 255}, {0, 0}};
        q.tr = {{x + 50, 150, 0}, {255, 255, 255, 255}, {1, 0}};
        atlas->updateQuad(&q, i);
    }
    // The atlas is drawn without a visit to any node, so program, uniforms and blending are set by
    // hand; the node serves just to hold the program.
    auto* node = Node::create();
    node->setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    // The program has to be in use before its uniforms are set, because GL writes uniforms to the
    // current program.
    node->getShaderProgram()->use();
    node->getShaderProgram()->setUniformsForBuiltins();
    // One and zero make the source replace the background, so the pixels read back are the quads'
    // own colours.
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    std::uint32_t before = drawCallCount;
    atlas->drawQuads();
    EXPECT_EQ(drawCallCount, before + 1);
    // Drawing sends the changed quads to GL and then clears the flag, so an unchanged atlas need
    // not send them again.
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_TRUE(glPixelNear(125, 125, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(325, 125, {0, 255, 0, 255}));
    // x = 225 is midway between the quads; black here shows that the single call did not join
    // them.
    EXPECT_TRUE(glPixelNear(225, 125, {0, 0, 0, 255}));
}

TEST_F(TextureAtlasTest, AtlasNodeBlendAndColourFollowThePremultipliedFlag) {
    struct Case {
        const char* name;
        Texture2D* texture;
        BlendFunc blend;
        bool opacityModifiesRGB;
        Color3B shown;  // real colour after setColor(200, 100, 50) at opacity 128
    };
    // PNG images decode premultiplied; raw pixel data does not.
    Texture2D* png = TextureCache::getInstance()->addImage(vorta::test::fixturePath("sprites/sheet1.png").c_str());
    ASSERT_NE(png, nullptr);
    // The second row depends on this image being premultiplied, so the test stops here if it is
    // not.
    ASSERT_TRUE(png->hasPremultipliedAlpha());
    const Case cases[] = {
        {"straight alpha", solidTexture(48, 32), {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, false, {200, 100, 50}},
        {"premultiplied", png, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, true, {100, 50, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last three arguments are the tile width, the tile height and the number of tiles to
        // make room for.
        auto* node = makeAutoreleased<AtlasNode>(&AtlasNode::initWithTexture, c.texture, 16u, 16u, 6u);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getBlendFunc(), c.blend);
        EXPECT_EQ(node->isOpacityModifyRGB(), c.opacityModifiesRGB);
        EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 6);
        node->setOpacity(128);
        node->setColor(Color3B(200, 100, 50));
        // With premultiplied alpha the colour is scaled by the opacity: 200 * 128 / 255 is about
        // 100, 100 gives 50, and 50 gives 25. With straight alpha it stays as set.
        EXPECT_EQ(node->getDisplayedColor(), c.shown);
        // The getter returns the colour as it was set, even when the displayed one is scaled, so a
        // later change of opacity can start from the full value.
        EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
    }
    // Items across and down come from the texture's size in points.
    auto* node = makeAutoreleased<AtlasNode>(&AtlasNode::initWithTexture, solidTexture(48, 32), 16u, 16u, 6u);
    // The texture is 48x32 points with 16x16 tiles, so 48 / 16 = 3 across and 32 / 16 = 2 down.
    EXPECT_EQ(node->getItemsPerRow(), 3);
    EXPECT_EQ(node->getItemsPerColumn(), 2);
}

// The failure to load the image must come out of the factory as null, not as a node without a
// texture.
TEST_F(TextureAtlasTest, AtlasNodeOfAMissingImageIsNull) {
    EXPECT_EQ(AtlasNode::create("no/such/tiles.png", 16, 16, 4), nullptr);
}

}  // namespace
