// The TGA-driven tile-map atlas and the parallax node.
#include <gtest/gtest.h>

#include "tessera/base/Array.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/tilemap/ParallaxNode.h"
#include "tessera/tilemap/TileMapAtlas.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"
#include "tests/tessera/tilemap/TilemapTestSupport.h"

using namespace tessera;
using namespace tilemap_test;

namespace {

// The map is 2 by 2 cells of 32 pixels, and a cell's red value is its tile number, with 0 for
// empty. Tests build the atlas through the helper, then compare the map's cells with the quads
// made from them: a tile number picks column number % 4 and row number / 4 of the image.
class TileMapAtlasTest : public sprite_test::SpriteFixture {
protected:
    TileMapAtlas* atlas() {
        TileMapAtlas* a = TileMapAtlas::create(fixture("tiles.png").c_str(), fixture("atlas_map.tga").c_str(), 32, 32);
        // ASSERT macros cannot be used in a function that returns a value, so this only records
        // the failure and each caller stops itself on null.
        EXPECT_NE(a, nullptr);
        return a;
    }
    // A tile covers a quarter of the image in both directions. v grows downwards, so the bottom
    // right corner has the larger v.
    static void expectTexCoords(const TexturedQuad& q, float left, float top) {
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, left);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, top);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, left + 0.25f);
        EXPECT_FLOAT_EQ(q.br.texCoords.v, top + 0.25f);
    }
};

TEST_F(TileMapAtlasTest, NonEmptyCellsBecomeQuadsColumnByColumn) {
    TileMapAtlas* a = atlas();
    ASSERT_NE(a, nullptr);
    TextureAtlas* quads = a->getTextureAtlas();
    // Only two of the four cells hold a tile, and empty cells take no quad.
    EXPECT_EQ(quads->getTotalQuads(), 2);
    EXPECT_EQ(a->getContentSize().width, 64);
    // Cell (0, 1), red 2, comes first: column 2 of row 0 of a 4-tile-wide image.
    expectTexCoords(quads->peekQuads()[0], 0.5f, 0);
    EXPECT_EQ(quads->peekQuads()[0].bl.vertices.x, 0);
    // Vertices have y pointing up: cell row 1 spans 32 to 64, above row 0.
    EXPECT_EQ(quads->peekQuads()[0].bl.vertices.y, 32);
    EXPECT_EQ(quads->peekQuads()[0].tr.vertices.y, 64);
    // Cell (1, 0), red 1: column 1.
    expectTexCoords(quads->peekQuads()[1], 0.25f, 0);
    EXPECT_EQ(quads->peekQuads()[1].bl.vertices.x, 32);
    EXPECT_EQ(a->getTileAt(Point(0, 1)).r, 2);
    EXPECT_EQ(a->getTileAt(Point(1, 0)).r, 1);
    EXPECT_EQ(a->getTileAt(Point(0, 0)).r, 0);

    // 5 is 1 * 4 + 1, so both u and v start at 0.25. The cell's quad is rewritten in place at
    // index 1; the order and number of quads stay as they were.
    a->setTile(Color3B(5, 0, 0), Point(1, 0));  // tile 5: column 1 of row 1
    EXPECT_EQ(a->getTileAt(Point(1, 0)).r, 5);
    expectTexCoords(quads->peekQuads()[1], 0.25f, 0.25f);
    // Quads are made for the cells filled at creation, so there is none to update here and the map
    // value is left at 0 as well.
    a->setTile(Color3B(3, 0, 0), Point(0, 0));  // an empty cell has no quad
    EXPECT_EQ(a->getTileAt(Point(0, 0)).r, 0);
    EXPECT_EQ(quads->getTotalQuads(), 2);
}

TEST_F(TileMapAtlasTest, CellsOutsideTheMapOrAfterReleaseReadBlackAndDoNotChange) {
    TileMapAtlas* a = atlas();
    ASSERT_NE(a, nullptr);
    // The first two cells lie one past the edge. (1.5, 1.5) is refused although cutting off its
    // fractions would give the valid cell (1, 1), so the check has to come before the conversion
    // to integers.
    for (const Point& cell : {Point(2, 0), Point(0, 2), Point(-1, 0), Point(1.5f, 1.5f), Point(1e9f, 1e9f)}) {
        SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
        // A fresh capture for each cell, so that an earlier cell's message cannot satisfy a later
        // check.
        vorta::test::ScopedLogCapture logs;
        Color3B c = a->getTileAt(cell);
        EXPECT_EQ(c.r + c.g + c.b, 0);
        a->setTile(Color3B(9, 9, 9), cell);
        EXPECT_TRUE(logs.contains("outside the map")) << logs.text();
    }
    EXPECT_EQ(a->getTileAt(Point(1, 1)).r, 0);  // the last cell is inside
    // Releasing drops the map data but not the quads. Cell (0, 1) held 2 before and now reads 0,
    // while its quad remains.
    a->releaseMap();
    EXPECT_EQ(a->getTGAInfo(), nullptr);
    EXPECT_EQ(a->getTileAt(Point(0, 1)).r, 0);
    a->setTile(Color3B(1, 0, 0), Point(0, 1));
    EXPECT_EQ(a->getTextureAtlas()->getTotalQuads(), 2);  // still drawn
}

TEST_F(TileMapAtlasTest, MapsThatAreNot24BitOrMissingAreRefused) {
    vorta::test::ScopedLogCapture logs;
    EXPECT_EQ(TileMapAtlas::create(fixture("tiles.png").c_str(), fixture("atlas_map32.tga").c_str(), 32, 32), nullptr);
    EXPECT_TRUE(logs.contains("32-bit pixels, not 24")) << logs.text();
    // A grey image has too few channels per pixel, just as the 32-bit one has too many. The last
    // two cases lose one of the two files each, and either loss is enough to give null.
    EXPECT_EQ(TileMapAtlas::create(fixture("tiles.png").c_str(), vorta::test::fixturePath("textures/grey8.tga").c_str(),
                                   32, 32),
              nullptr);
    EXPECT_EQ(TileMapAtlas::create(fixture("tiles.png").c_str(), fixture("missing.tga").c_str(), 32, 32), nullptr);
    EXPECT_EQ(TileMapAtlas::create(fixture("missing.png").c_str(), fixture("atlas_map.tga").c_str(), 32, 32), nullptr);
}

TEST_F(TileMapAtlasTest, TheAtlasDrawsItsCells) {
    TileMapAtlas* a = atlas();
    ASSERT_NE(a, nullptr);
    sprite_test::beginScreen(gl().width(), gl().height());
    a->visit();
    // The samples are window pixels: (16, 48) is the centre of cell (0, 1). (56, 24) lies 24 right
    // and 24 up within cell (1, 0), so finding the mark there shows that the tile is neither
    // mirrored nor upside down.
    EXPECT_TRUE(glPixelNear(16, 48, {160, 40, 220, 255}, 3));   // cell (0, 1): tile 2
    EXPECT_TRUE(glPixelNear(40, 8, {100, 40, 110, 255}, 3));    // cell (1, 0): tile 1, upright,
    EXPECT_TRUE(glPixelNear(56, 24, {255, 255, 255, 255}, 3));  // with its mark top right
    EXPECT_TRUE(glPixelNear(16, 16, {0, 0, 0, 255}));           // empty
}

// ---- parallax ----

class ParallaxNodeTest : public sprite_test::SpriteFixture {};

TEST_F(ParallaxNodeTest, ChildrenMoveByTheirRatioOfTheWorldPosition) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* half = Node::create();
    Node* fixed = Node::create();
    // The position is set before the children are added because addChild already uses it: 100 *
    // 0.5 + 0 gives the 50 checked below.
    parallax->setPosition(Point(100, 0));
    parallax->addChild(half, 1, Point(0.5f, 1), Point(0, 0));
    parallax->addChild(fixed, 2, Point(0, 0), Point(5, 7));
    EXPECT_EQ(half->getParent(), parallax);
    EXPECT_EQ(half->getPosition().x, 50);  // placed at once from the node's own position
    EXPECT_EQ(half->getZOrder(), 1);
    ASSERT_EQ(parallax->getParallaxArray()->count(), 2u);

    parallax->visit();
    // A visit sets offset + world * ratio - world, here 0 + 50 - 100. Taking off the world
    // position cancels the parent's own transform, so that only the ratio's share of the movement
    // is seen.
    EXPECT_EQ(half->getPosition().x, -50);  // 50 on the screen
    EXPECT_EQ(half->getPosition().y, 0);
    EXPECT_EQ(fixed->getPosition().x, 5 - 100);  // stays at 5 on the screen
    EXPECT_EQ(fixed->getPosition().y, 7);

    // Unmoved, a visit places nothing; moved (also through an ancestor), it places again.
    half->setPosition(Point(1, 1));
    parallax->visit();
    EXPECT_EQ(half->getPosition().x, 1);
    Node* world = Node::create();
    world->setPosition(Point(10, 20));
    world->addChild(parallax);
    // Visited directly, not through world, so the new position (110, 20) must be summed up the
    // parent chain. Ratio 1 on y gives 20 - 20 = 0, ratio 0 gives 7 - 20.
    parallax->visit();
    EXPECT_EQ(half->getPosition().x, 0 + (110 * 0.5f - 110));
    EXPECT_EQ(half->getPosition().y, 0);
    EXPECT_EQ(fixed->getPosition().y, 7 - 20);
}

TEST_F(ParallaxNodeTest, PlainAddChildAddsNothingAndRemovalDropsTheEntry) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* child = Node::create();
    // These overloads carry no ratio or offset, without which a child cannot be placed, so the
    // child is not attached at all.
    parallax->addChild(child, 0, 3);
    parallax->addChild(child);
    parallax->addChild(child, 4);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parallax->getParallaxArray()->count(), 0u);

    Node* a = Node::create();
    Node* b = Node::create();
    parallax->addChild(a, 0, Point(1, 1), Point(0, 0));
    parallax->addChild(b, 0, Point(1, 1), Point(0, 0));
    // A second entry would place the same child twice on each visit, so the count must stay at 2.
    parallax->addChild(a, 0, Point(2, 2), Point(0, 0));  // already a child: refused
    EXPECT_EQ(parallax->getParallaxArray()->count(), 2u);
    parallax->removeChild(a, true);
    EXPECT_EQ(a->getParent(), nullptr);
    ASSERT_EQ(parallax->getParallaxArray()->count(), 1u);
    EXPECT_EQ(static_cast<PointObject*>(parallax->getParallaxArray()->getObjectAtIndex(0))->getChild(), b);
    // Removal started from the child must also reach the parallax array, or an entry would be left
    // for a node that is no longer a child.
    b->removeFromParent();
    EXPECT_EQ(parallax->getParallaxArray()->count(), 0u);
    parallax->addChild(a, 0, Point(1, 1), Point(0, 0));
    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parallax->getParallaxArray()->count(), 0u);
    EXPECT_EQ(parallax->getChildrenCount(), 0u);
    // With no entries left, a visit has nothing to place and must simply return.
    parallax->visit();
}

}  // namespace
