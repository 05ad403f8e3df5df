// Tile layers and tiled maps: cell positions per orientation, vertex z, capacity, flips and
// rotations (read back from the GL), the tile operations with their guards, and the quad order
// kept through a long random sequence of changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/String.h"
#include "tessera/config/Configuration.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/tilemap/TMXLayer.h"
#include "tessera/tilemap/TMXObjectGroup.h"
#include "tessera/tilemap/TMXTileFlags.h"
#include "tessera/tilemap/TMXTiledMap.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"
#include "tests/tessera/tilemap/TilemapTestSupport.h"

using namespace tessera;
using namespace tilemap_test;
using vorta::test::Rgba;

namespace {

// Tests a tile layer by comparing the forms in which it keeps the same state: one GID with flip
// flags per cell, an index array of the filled cells in ascending order, and one atlas quad per
// filled cell in that same order. Tile sprites are made on request and tie into both, with the
// cell index as tag and the quad number as atlas index. Maps are built from XML strings or fixture
// files, changed through the tile operations, and then checked by expectConsistent or drawn and
// read back. Cells count rows from the top, while positions and glPixelNear count from the bottom
// left, so many expected values turn y around.
constexpr std::uint32_t H = TileFlipHorizontal, V = TileFlipVertical, D = TileFlipDiagonal;

class TMXLayerTest : public sprite_test::SpriteFixture {
protected:
    // A map of one layer "l" read from a string.
    TMXTiledMap* map(const std::string& orientation, int w, int h, int tw, int th, std::vector<std::uint32_t> gids,
                     const std::string& inner = "") {
        TMXTiledMap* m = TMXTiledMap::createWithXML(
            mapXml(orientation, w, h, tw, th, {{"l", std::move(gids), "", inner}}).c_str(), fixtureDir().c_str());
        // ASSERT cannot be used in a function that returns a value, so the failure is only
        // recorded here. The null travels on through layer(), and tests have to check the pointer
        // before they use it.
        EXPECT_NE(m, nullptr);
        return m;
    }
    TMXLayer* layer(const std::string& orientation, int w, int h, int tw, int th, std::vector<std::uint32_t> gids,
                    const std::string& inner = "") {
        TMXTiledMap* m = map(orientation, w, h, tw, th, std::move(gids), inner);
        return m ? m->getLayer("l") : nullptr;
    }
    static std::vector<std::uint32_t> filled(int n, std::uint32_t gid) { return std::vector<std::uint32_t>(n, gid); }

    // Every non-empty cell has one quad, in ascending cell order, at the cell's position; every
    // tile sprite sits on its own cell's quad.
    static void expectConsistent(TMXLayer* l) {
        l->visit();  // writes the dirty tile sprites' quads
        const auto& tiles = l->getTiles();
        std::vector<int> cells;
        for (std::size_t z = 0; z < tiles.size(); ++z) {
            // The top bits of an entry are flip flags, so the mask decides whether a cell is
            // filled: 0x80000005 is GID 5, flipped.
            if (tiles[z] & TileGidMask) cells.push_back(static_cast<int>(z));
        }
        // Entry i of the index array is the cell shown by quad i: the cells {1, 0, 3, 0, 5, 0}
        // give {0, 2, 4}. The checks up to the quad count are ASSERTs because the loops below
        // index by these sizes.
        ASSERT_EQ(l->getAtlasIndexArray(), cells);
        TextureAtlas* atlas = l->getTextureAtlas();
        ASSERT_EQ(atlas->getTotalQuads(), static_cast<int>(cells.size()));
        const int w = static_cast<int>(l->getLayerSize().width);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cells are numbered row by row, z = y * w + x, so the remainder gives the column and
            // the quotient the row.
            Point p = l->getPositionAt(Point(static_cast<float>(cells[i] % w), static_cast<float>(cells[i] / w)));
            // The quad's lower-left corner, wherever a rotation put its first vertex.
            const TexturedQuad& q = atlas->peekQuads()[i];
            float minX = std::min({q.bl.vertices.x, q.br.vertices.x, q.tl.vertices.x, q.tr.vertices.x});
            float minY = std::min({q.bl.vertices.y, q.br.vertices.y, q.tl.vertices.y, q.tr.vertices.y});
            EXPECT_NEAR(minX, p.x, 1e-3) << "quad " << i;
            EXPECT_NEAR(minY, p.y, 1e-3) << "quad " << i;
        }
        // The child array may be null when no tile sprite was ever asked for. The cast to Sprite
        // holds because the layer refuses children added from outside.
        Array* children = l->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* s = static_cast<Sprite*>(children->getObjectAtIndex(i));
            // The range is asserted first because the index is used on cells right after. The last
            // check ties the two numberings together: with filled cells {0, 2, 4}, a sprite with
            // atlas index 2 must carry tag 4.
            ASSERT_GE(s->getAtlasIndex(), 0);
            ASSERT_LT(s->getAtlasIndex(), static_cast<int>(cells.size()));
            EXPECT_EQ(cells[static_cast<std::size_t>(s->getAtlasIndex())], s->getTag());
        }
    }
};

TEST_F(TMXLayerTest, CellPositionsForEachOrientation) {
    // Worked values for 10 x 10 cells. Orthogonal (3, 2) lies at x = 3 * 32 = 96 and y = (10 - 1 -
    // 2) * 32 = 224. Isometric (9, 0) lies at x = 32 * (10 + 9 - 0 - 1) = 576 and y = 16 * (20 - 9
    // - 0 - 2) = 144. Hexagonal columns are 3/4 of a tile apart, 24, and odd columns hang half a
    // tile lower, 288 - 16 = 272.
    struct Case {
        const char* orientation;
        int tw, th;
        Point cell, expected;
    } cases[] = {
        {"orthogonal", 32, 32, {0, 0}, {0, 288}},  {"orthogonal", 32, 32, {0, 9}, {0, 0}},
        {"orthogonal", 32, 32, {3, 2}, {96, 224}}, {"isometric", 64, 32, {0, 0}, {288, 288}},
        {"isometric", 64, 32, {9, 0}, {576, 144}}, {"hexagonal", 32, 32, {1, 0}, {24, 272}},
        {"hexagonal", 32, 32, {2, 0}, {48, 288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.cell.x << "," << c.cell.y);
        TMXLayer* l = layer(c.orientation, 10, 10, c.tw, c.th, filled(100, 1));
        ASSERT_NE(l, nullptr);
        Point p = l->getPositionAt(c.cell);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    std::vector<std::uint32_t> one(100, 0);
    one[55] = 4;
    TMXLayer* l = layer("orthogonal", 10, 10, 32, 32, one);
    EXPECT_EQ(l->getContentSize().width, 320);
    EXPECT_EQ(l->getTextureAtlas()->getCapacity(), 36);  // 10 x 10 x 0.35 + 1
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 1);
    // A full layer needs 100 quads, more than the 36 estimated above, so none may be lost when the
    // starting capacity runs out.
    EXPECT_EQ(layer("orthogonal", 10, 10, 32, 32, filled(100, 1))->getTextureAtlas()->getTotalQuads(), 100);
}

TEST_F(TMXLayerTest, AtContentScaleTwoPositionsAndSizesAreInPointsAndTexturesInPixels) {
    director->setContentScaleFactor(2);
    std::vector<std::uint32_t> gids(100, 0);
    gids[0] = 6;  // tile 5: pixels (32, 32) to (64, 64) of the 128-pixel image
    TMXLayer* l = layer("orthogonal", 10, 10, 32, 32, gids);
    ASSERT_NE(l, nullptr);
    // Cell (0, 0) is nine rows up: 9 * 32 = 288 pixels, which is 144 points at scale 2. The width
    // is 320 / 2 = 160 in the same way.
    EXPECT_EQ(l->getPositionAt(Point(0, 0)).y, 144);
    EXPECT_EQ(l->getContentSize().width, 160);
    const TexturedQuad& q = l->getTextureAtlas()->peekQuads()[0];
    // Texture coordinates are ratios of pixels and ignore the scale: 32 / 128 = 0.25 on the left
    // and 64 / 128 = 0.5 on the right.
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.25f);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(q.tr.vertices.x - q.bl.vertices.x, 16);  // 32 pixels are 16 points
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 160);
    // The factor sits on the director, not on the layer, so it is put back to keep it from
    // affecting other maps.
    director->setContentScaleFactor(1);
}

TEST_F(TMXLayerTest, AutomaticVertexZByRowAndFixedVertexZ) {
    const std::string automatic =
        "<properties><property name=\"cc_vertexz\" value=\"automatic\"/>"
        "<property name=\"cc_alpha_func\" value=\"0.5\"/></properties>";
    TMXLayer* ortho = layer("orthogonal", 10, 10, 32, 32, filled(100, 1), automatic);
    ASSERT_NE(ortho, nullptr);
    // Automatic z is the row minus the height: row 0 gives -10 and row 9 gives -1, so tiles lower
    // on the screen are nearer.
    EXPECT_EQ(ortho->getTileAt(Point(0, 0))->getVertexZ(), -10);
    EXPECT_EQ(ortho->getTileAt(Point(4, 9))->getVertexZ(), -1);
    EXPECT_EQ(ortho->getTextureAtlas()->peekQuads()[0].bl.vertices.z, -10);  // the quads too
    // Transparent texels would still write depth and hide tiles behind them, which the alpha test
    // prevents by discarding them. The fixed-z map below names no alpha value and keeps the plain
    // program.
    EXPECT_EQ(ortho->getShaderProgram(),
              ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest));

    TMXLayer* iso = layer("isometric", 10, 10, 64, 32, filled(100, 1), automatic);
    // Isometric depth follows column plus row: (0, 0) gives -(10 + 10) = -20 and (9, 9) gives -(20
    // - 18) = -2.
    EXPECT_EQ(iso->getTileAt(Point(0, 0))->getVertexZ(), -20);
    EXPECT_EQ(iso->getTileAt(Point(9, 9))->getVertexZ(), -2);

    TMXLayer* fixed = layer("orthogonal", 2, 2, 32, 32, filled(4, 1),
                            "<properties><property name=\"cc_vertexz\" value=\"7\"/></properties>");
    EXPECT_EQ(fixed->getTileAt(Point(1, 1))->getVertexZ(), 7);
    EXPECT_EQ(fixed->getShaderProgram(), ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
}

TEST_F(TMXLayerTest, TileQueriesAndTheFlagsReadout) {
    TMXLayer* l = layer("orthogonal", 3, 2, 32, 32, {1, 0, 0x80000005u, 2 | V, 0, 4});
    ASSERT_NE(l, nullptr);
    // Starts at a value that is no flip flag, so the checks show that the query overwrites it. The
    // flags pointer may also be left out, as in the third query.
    unsigned int flags = 1;
    EXPECT_EQ(l->getTileGIDAt(Point(2, 0), &flags), 5u);
    EXPECT_EQ(flags, 0x80000000u);
    EXPECT_EQ(l->getTileGIDAt(Point(0, 1), &flags), 2u);
    EXPECT_EQ(flags, V);
    EXPECT_EQ(l->getTileGIDAt(Point(1, 0)), 0u);

    Sprite* tile = l->getTileAt(Point(0, 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(l->getTileAt(Point(0, 0)), tile);  // made once
    EXPECT_EQ(tile->getTag(), 0);
    EXPECT_EQ(tile->getParent(), l);
    EXPECT_EQ(l->getTileAt(Point(1, 0)), nullptr);  // empty
    // The sprite shows its cell's flags, as the quad did.
    EXPECT_TRUE(l->getTileAt(Point(0, 1))->isFlipY());
    expectConsistent(l);
    // Reordering tile sprites leaves the quads in cell order.
    l->reorderChild(tile, 50);
    expectConsistent(l);
}

TEST_F(TMXLayerTest, SetTileGidChangesInsertsAndRemovesTiles) {
    TMXLayer* l = layer("orthogonal", 3, 2, 32, 32, {1, 0, 3, 0, 5, 0});
    ASSERT_NE(l, nullptr);
    Sprite* kept = l->getTileAt(Point(1, 1));  // cell 4, quad 2
    ASSERT_NE(kept, nullptr);

    // A copy, not a pointer, because the comparison needs the old bytes. Equal bytes show that
    // setting the same GID and flags leaves the quads as they were.
    std::vector<TexturedQuad> before(l->getTextureAtlas()->peekQuads(), l->getTextureAtlas()->peekQuads() + 3);
    l->setTileGID(3, Point(2, 0));  // what it already holds
    EXPECT_EQ(0, std::memcmp(before.data(), l->getTextureAtlas()->peekQuads(), sizeof(TexturedQuad) * 3));

    l->setTileGID(2, Point(1, 0));  // into an empty cell in front of the tile sprite
    EXPECT_EQ(l->getTileGIDAt(Point(1, 0)), 2u);
    // The filled cells go from {0, 2, 4} to {0, 1, 2, 4}, so the quad of cell 4 moves from 2 to 3,
    // and the sprite's atlas index must move with it or it would write over a neighbour's quad.
    EXPECT_EQ(kept->getAtlasIndex(), 3);
    expectConsistent(l);

    l->setTileGID(6, Point(1, 1), H);  // the tile sprite's own cell
    unsigned int flags = 0;
    EXPECT_EQ(l->getTileGIDAt(Point(1, 1), &flags), 6u);
    EXPECT_EQ(flags, H);
    EXPECT_TRUE(kept->isFlipX());
    // Leaving out the flags means none, not the ones already there: the cell still holds GID 6,
    // yet the flip must go.
    l->setTileGID(6, Point(1, 1));  // flags cleared: the sprite follows
    EXPECT_FALSE(kept->isFlipX());

    l->setTileGID(7, Point(0, 0));  // a cell without sprite: its quad is rewritten
    EXPECT_EQ(l->getTileGIDAt(Point(0, 0)), 7u);
    expectConsistent(l);

    l->setTileGID(0, Point(1, 0));  // GID 0 removes
    EXPECT_EQ(l->getTileGIDAt(Point(1, 0)), 0u);
    EXPECT_EQ(kept->getAtlasIndex(), 2);
    expectConsistent(l);

    l->removeTileAt(Point(1, 1));  // removing the sprite's cell removes the sprite
    // The sprite may be gone once its cell is removed, so the kept pointer is not used again.
    // Cells 0 and 2 remain, hence two quads.
    EXPECT_EQ(l->getChildrenCount(), 0u);
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 2);
    expectConsistent(l);
}

TEST_F(TMXLayerTest, RemoveChildTakesOnlyTheLayersOwnTileSprites) {
    TMXLayer* l = layer("orthogonal", 2, 2, 32, 32, {1, 2, 3, 4});
    ASSERT_NE(l, nullptr);
    Sprite* tile = l->getTileAt(Point(1, 0));
    Sprite* later = l->getTileAt(Point(1, 1));
    vorta::test::ScopedLogCapture logs;
    Sprite* stranger = Sprite::createWithTexture(l->getTexture(), Rect(0, 0, 32, 32));
    // The sprite shares the layer's texture but was never its child, so it must be refused by
    // membership and not by texture. Null is accepted without effect as well.
    l->removeChild(stranger, true);
    l->removeChild(nullptr, true);
    EXPECT_TRUE(logs.contains("not one of its tiles"));
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 4);

    l->removeChild(tile, true);
    EXPECT_EQ(tile->getParent(), nullptr);
    // Removing a tile sprite also empties its cell. Cells 0, 2 and 3 stay filled, so the quad of
    // cell 3 drops from 3 to 2.
    EXPECT_EQ(l->getTileGIDAt(Point(1, 0)), 0u);
    EXPECT_EQ(later->getAtlasIndex(), 2);
    expectConsistent(l);

    l->addChild(stranger, 0, 9);  // tiles come only through the tile operations
    EXPECT_EQ(stranger->getParent(), nullptr);
}

TEST_F(TMXLayerTest, CellsOutsideTheLayerAndAfterReleaseMapChangeNothing) {
    TMXLayer* l = layer("orthogonal", 4, 3, 32, 32, filled(12, 1));
    ASSERT_NE(l, nullptr);
    // Fractional cells count as outside too. Cut to integers, (3.9, 2.9) would name the valid cell
    // (3, 2) and -0.5 would become row 0, so the check has to happen before any conversion; 1e9
    // covers values far out of range.
    const Point outside[] = {{-1, 0}, {4, 0}, {0, 3}, {3.9f, 2.9f}, {0, -0.5f}, {1e9f, 0}, {-1e9f, -1e9f}};
    for (const Point& cell : outside) {
        SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
        vorta::test::ScopedLogCapture logs;
        // Starts non-zero, so the check shows that a refused query still resets the flags and
        // leaves no old value for the caller.
        unsigned int flags = 7;
        EXPECT_EQ(l->getTileGIDAt(cell, &flags), 0u);
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(l->getTileAt(cell), nullptr);
        l->setTileGID(2, cell);
        l->removeTileAt(cell);
        // Two queries and two changes, one log line each: none of the four may fail silently or
        // report twice.
        EXPECT_EQ(logs.lines().size(), 4u) << logs.text();
        EXPECT_TRUE(logs.contains("outside the layer"));
    }
    EXPECT_EQ(l->getTileGIDAt(Point(3, 2)), 1u);  // the last cell is inside
    expectConsistent(l);

    // Releasing the map data gives up the cell array but not the atlas. From here on tiles can be
    // neither read nor changed, while the layer still draws its 12 quads.
    l->releaseMap();
    vorta::test::ScopedLogCapture logs;
    EXPECT_TRUE(l->getTiles().empty());
    EXPECT_EQ(l->getTileGIDAt(Point(0, 0)), 0u);
    EXPECT_EQ(l->getTileAt(Point(0, 0)), nullptr);
    l->setTileGID(3, Point(0, 0));
    l->removeTileAt(Point(1, 0));
    EXPECT_TRUE(logs.contains("after releaseMap"));
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 12);  // still drawn
}

TEST_F(TMXLayerTest, TheQuadOrderSurvivesALongRandomSequenceOfChanges) {
    constexpr int w = 12, h = 9;
    // The seed is fixed and the output of std::mt19937 is defined by the standard, so a failing
    // step can be reproduced.
    std::mt19937 random(20240613);
    std::vector<std::uint32_t> start(w * h);
    // About one cell in three starts filled, which leaves room for insertions in front of, between
    // and behind existing quads.
    for (auto& g : start) g = random() % 3 == 0 ? 1 + random() % 16 : 0;
    TMXLayer* l = layer("orthogonal", w, h, 32, 32, start);
    ASSERT_NE(l, nullptr);
    // A plain array with the same layout as the layer's cells, GID and flags in one value. It has
    // no order to maintain, so it serves as the reference for each operation.
    std::vector<std::uint32_t> model = start;
    for (int step = 0; step < 3000; ++step) {
        const int z = static_cast<int>(random() % (w * h));
        const Point cell(static_cast<float>(z % w), static_cast<float>(z / w));
        switch (random() % 5) {
            case 0:
            case 1: {
                // The three top bits take all eight flag combinations, up to 7 << 29 = 0xE0000000,
                // without touching the GID below them.
                const std::uint32_t gid = 1 + random() % 16, flags = (random() % 8) << 29;
                l->setTileGID(gid, cell, flags);
                model[z] = gid | flags;
                break;
            }
            case 2:
                l->removeTileAt(cell);
                model[z] = 0;
                break;
            case 3:
                // Asking for the tile makes a sprite where the cell is filled and gives null where
                // it is empty. Only one in four is removed again; the others stay as children, so
                // later insertions and removals must also keep their atlas indices right.
                if (Sprite* s = l->getTileAt(cell); s && random() % 4 == 0) {
                    l->removeChild(s, true);
                    model[z] = 0;
                }
                break;
            default:
                // GID 0 has to act like removeTileAt, also on cells that are already empty.
                l->setTileGID(0, cell);
                model[z] = 0;
                break;
        }
        if (step % 250 == 0) {
            ASSERT_EQ(l->getTiles(), model) << "step " << step;
            expectConsistent(l);
            // An ASSERT inside expectConsistent leaves only that function, so the test has to stop
            // itself; otherwise the loop would go on from a broken state.
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(l->getTiles(), model);
    expectConsistent(l);
}

TEST_F(TMXLayerTest, InvisibleLayersGetNoNodeAndTheVisibleOnesTheirIndexAsTag) {
    TMXTiledMap* m = TMXTiledMap::create(fixture("ortho_zlib.tmx").c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getLayer("hidden"), nullptr);
    ASSERT_NE(m->getLayer("ground"), nullptr);
    ASSERT_NE(m->getLayer("faded"), nullptr);
    EXPECT_EQ(m->getLayer("ground")->getTag(), 0);
    EXPECT_EQ(m->getLayer("faded")->getTag(), 1);
    EXPECT_EQ(m->getLayer("faded")->getZOrder(), 1);
    // Only the two visible layers are child nodes. The object group queried below is held by the
    // map as data and does not count.
    EXPECT_EQ(m->getChildrenCount(), 2u);
    EXPECT_EQ(m->getContentSize().width, 128);
    EXPECT_EQ(m->getContentSize().height, 96);
    // Half opacity is cut to a whole number: 255 * 0.5 = 127.5 becomes 127.
    EXPECT_EQ(m->getLayer("faded")->getTextureAtlas()->peekQuads()[0].bl.colors.a, 127);
    ASSERT_NE(m->getLayer("faded")->getProperty("kind"), nullptr);
    EXPECT_STREQ(m->getLayer("faded")->getProperty("kind")->getCString(), "deco");

    // The map keeps its groups and properties.
    ASSERT_NE(m->getObjectGroup("things"), nullptr);
    EXPECT_EQ(m->getObjectGroup("nothing"), nullptr);
    EXPECT_STREQ(m->getProperty("title")->getCString(), "Fixture");
    ASSERT_NE(m->getPropertiesForGID(2), nullptr);
    EXPECT_EQ(m->getPropertiesForGID(3), nullptr);
    EXPECT_EQ(m->getMapOrientation(), TMXOrientationOrtho);

    TMXTiledMap* first = TMXTiledMap::createWithXML(
        mapXml("orthogonal", 1, 1, 32, 32, {{"off", {1}, "visible=\"0\""}, {"on", {1}}}).c_str(), fixtureDir().c_str());
    ASSERT_NE(first, nullptr);
    // The invisible layer comes first in this map, yet the visible one gets tag 0, so skipped
    // layers use up no index.
    EXPECT_EQ(first->getLayer("off"), nullptr);
    EXPECT_EQ(first->getLayer("on")->getTag(), 0);
}

TEST_F(TMXLayerTest, LayersWithoutTilesetOrDataAreStillFound) {
    vorta::test::ScopedLogCapture logs;
    // With GID 0 in both cells nothing points to a tileset, so the layer has to exist without a
    // texture.
    std::string xml = mapXml("orthogonal", 2, 1, 32, 32, {{"empty", {0, 0}}});
    // Four base64 characters decode to 3 bytes, while 2 x 1 cells of 4 bytes need 8. The layer is
    // spliced in as text because mapXml takes whole GIDs and so is not used for a partial one.
    xml.insert(xml.find("</map>"),
               "<layer name=\"broken\" width=\"2\" height=\"1\"><data encoding=\"base64\">"
               "AQAA</data></layer>");
    TMXTiledMap* m = TMXTiledMap::createWithXML(xml.c_str(), fixtureDir().c_str());
    ASSERT_NE(m, nullptr);
    for (const char* name : {"empty", "broken"}) {
        SCOPED_TRACE(name);
        TMXLayer* l = m->getLayer(name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getTexture(), nullptr);
        EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 0);
        EXPECT_EQ(l->getTileGIDAt(Point(0, 0)), 0u);
        // Without a tileset there is no image to cut a tile from, so the call must add no quad,
        // and visiting the layer must cope with the null texture.
        l->setTileGID(1, Point(0, 0));
        EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 0);
        l->visit();
    }
    EXPECT_TRUE(logs.contains("TMX: layer broken has 3 bytes of tile data, 8 needed")) << logs.text();
}

TEST_F(TMXLayerTest, UnreadableMapsGiveNull) {
    // Both factories report failure by returning null, not an empty map, whether the file is
    // absent or the text is empty.
    EXPECT_EQ(TMXTiledMap::create(fixture("missing.tmx").c_str()), nullptr);
    EXPECT_EQ(TMXTiledMap::createWithXML("", fixtureDir().c_str()), nullptr);
}

// ---- drawn ----

class TMXDrawTest : public TMXLayerTest {
protected:
    // The colour of tile n of the fixture image (as the fixture script makes it).
    static Rgba tileColour(int n) {
        // Tiles count from 0 in rows of four, one below their GID. Tile 10 is column 2 of row 2:
        // red and green are 40 + 2 * 60 = 160, and blue is 220 because 10 is even.
        return {static_cast<std::uint8_t>(40 + (n % 4) * 60), static_cast<std::uint8_t>(40 + (n / 4) * 60),
                static_cast<std::uint8_t>(n % 2 == 0 ? 220 : 110), 255};
    }
    // Quadrant centres of cell (cx, cy) of the 3-row fixture map drawn at the origin.
    ::testing::AssertionResult quadrant(int cx, int cy, const char* which, Rgba expected) {
        // The first letter picks top or bottom and the second left or right. Rows are turned
        // around because the read-back counts from the bottom: cell (0, 2) with "BR" is read at
        // (24, 8), 8 pixels from the nearest tile edges.
        int x = cx * 32 + (which[1] == 'R' ? 24 : 8);
        int y = (2 - cy) * 32 + (which[0] == 'T' ? 24 : 8);
        return glPixelNear(x, y, expected, 3);
    }
};

TEST_F(TMXDrawTest, AnOrthogonalMapShowsItsTilesFlipsAndRotationsWithOneDrawCallPerLayer) {
    TMXTiledMap* m = TMXTiledMap::create(fixture("ortho_plain.tmx").c_str());
    ASSERT_NE(m, nullptr);
    sprite_test::beginScreen(gl().width(), gl().height());
    // The counter keeps running across draws, so only differences mean anything. Only the ground
    // layer is visited here, so the faded tile does not cover cell (0, 0) yet.
    std::uint32_t before = drawCallCount;
    m->getLayer("ground")->visit();
    EXPECT_EQ(drawCallCount - before, 1u);

    const Rgba white = {255, 255, 255, 255}, marker = tileColour(1), black = {0, 0, 0, 255};
    EXPECT_TRUE(quadrant(2, 0, "BL", tileColour(2)));
    EXPECT_TRUE(quadrant(0, 1, "TR", tileColour(4)));
    EXPECT_TRUE(quadrant(2, 2, "BR", tileColour(10)));
    EXPECT_TRUE(quadrant(3, 2, "TL", tileColour(11)));
    EXPECT_TRUE(quadrant(1, 1, "TL", black));  // empty cell
    // Each of these cells shows the marker tile, whose single white corner gives its orientation
    // away. For cell (0, 2) the diagonal flip moves the corner from top right to bottom left, and
    // the horizontal flip then moves it to bottom right.
    struct Flip {
        int cx, cy;
        const char* whiteCorner;
    } flips[] = {
        {1, 0, "TR"},  // as drawn
        {3, 1, "TL"},  // horizontal flip
        {0, 2, "BR"},  // diagonal + horizontal: a quarter turn clockwise
        {1, 2, "BL"},  // diagonal alone: mirrored across the main diagonal
    };
    for (const Flip& f : flips) {
        SCOPED_TRACE(testing::Message() << "cell " << f.cx << "," << f.cy);
        for (const char* corner : {"TL", "TR", "BL", "BR"}) {
            EXPECT_TRUE(quadrant(f.cx, f.cy, corner, std::string(corner) == f.whiteCorner ? white : marker)) << corner;
        }
    }

    // Asking for the flipped cells' sprites does not change how they look.
    TMXLayer* ground = m->getLayer("ground");
    for (const Flip& f : flips)
        ASSERT_NE(ground->getTileAt(Point(static_cast<float>(f.cx), static_cast<float>(f.cy))), nullptr);
    EXPECT_EQ(ground->getTileAt(Point(0, 2))->getRotation(), 90);
    EXPECT_FALSE(ground->getTileAt(Point(0, 2))->isFlipX());
    // A diagonal flip alone has no single sprite property, so it is expressed as a mirror plus a
    // turn: flipping in x takes the white corner from top right to top left, and 270 degrees
    // clockwise takes it to bottom left, where the quad showed it.
    EXPECT_EQ(ground->getTileAt(Point(1, 2))->getRotation(), 270);
    EXPECT_TRUE(ground->getTileAt(Point(1, 2))->isFlipX());
    sprite_test::beginScreen(gl().width(), gl().height());
    ground->visit();
    for (const Flip& f : flips) {
        SCOPED_TRACE(testing::Message() << "sprite of cell " << f.cx << "," << f.cy);
        for (const char* corner : {"TL", "TR", "BL", "BR"}) {
            EXPECT_TRUE(quadrant(f.cx, f.cy, corner, std::string(corner) == f.whiteCorner ? white : marker)) << corner;
        }
    }

    // The whole map: the faded layer's tile lies at half opacity over cell (0, 0).
    sprite_test::beginScreen(gl().width(), gl().height());
    before = drawCallCount;
    m->visit();
    EXPECT_EQ(drawCallCount - before, 2u);
    Rgba under = tileColour(0), over = tileColour(2), mixed;
    // Blends with alpha 127 of 255. For red, (160 * 127 + 40 * 128) / 255 gives 99; the tolerance
    // of 4 below absorbs the rounding of the GL.
    for (int i = 0; i < 3; ++i) mixed[i] = static_cast<std::uint8_t>((over[i] * 127 + under[i] * 128) / 255);
    mixed[3] = 255;
    EXPECT_TRUE(glPixelNear(16, 80, mixed, 4));
}

// A 200 x 200 layer has 40,000 tiles, more than 16-bit indices address: every one is drawn, with
// 32-bit indices in one call where the GL has them and else in runs of 16,384 quads, without a
// log line. The last row's quads come last in the atlas and sit at the bottom of the screen.
TEST_F(TMXDrawTest, ALayerOfFortyThousandTilesShowsItsLastRowWithAndWithoutWideIndices) {
    constexpr int kSide = 200;
    std::vector<std::uint32_t> gids = filled(kSide * kSide, 3);  // tile 2
    for (int x = 0; x < kSide; ++x) gids[static_cast<std::size_t>((kSide - 1) * kSide + x)] = 11;  // tile 10
    // One hole at cell 150 * 200 + 5 = 30005. Quads after it have a number one below their cell,
    // so a mix-up of the two numberings would show in the last row.
    gids[150 * kSide + 5] = 0;
    Configuration* configuration = Configuration::getInstance();
    const bool wide = configuration->supportsElementIndexUint();
    // The first pass draws with real 32-bit indices, which forcing the switch on cannot provide,
    // so the GL has to support them.
    ASSERT_TRUE(wide) << "Mesa offers GL_OES_element_index_uint";
    for (bool withWide : {true, false}) {
        SCOPED_TRACE(withWide ? "32-bit indices" : "runs of 16-bit indices");
        // Set before the layer is built, so that its atlas is created with the index width under
        // test.
        configuration->setSupportsElementIndexUint(withWide);
        vorta::test::ScopedLogCapture logs;
        TMXLayer* l = layer("orthogonal", kSide, kSide, 32, 32, gids);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), kSide * kSide - 1);
        EXPECT_EQ(l->getTextureAtlas()->hasWideIndices(), withWide);
        EXPECT_EQ(logs.lines().size(), 0u) << logs.text();
        // Three points a cell, so the layer fills 600 x 600 from the origin.
        l->setScale(3.0f / 32);
        sprite_test::beginScreen(gl().width(), gl().height());
        const std::uint32_t before = drawCallCount;
        l->visit();
        // Four vertices a quad and 65,536 addressable vertices limit a run to 16,384 quads. The
        // 39,999 quads split into 16,384 + 16,384 + 7,231, hence three calls.
        EXPECT_EQ(drawCallCount - before, withWide ? 1u : 3u);
        for (int x : {0, 1, 99, 183, 184, 199}) {
            // A cell is 3 pixels wide, so 3 * x + 1 is its middle pixel. These quads have numbers
            // from 39,799 up and lie in the third run.
            EXPECT_TRUE(glPixelNear(3 * x + 1, 1, tileColour(10), 3)) << "last row, cell " << x;
        }
        // Around quad 16,384 (cell 184 of row 81) and the first row.
        for (int x : {183, 184, 185}) EXPECT_TRUE(glPixelNear(3 * x + 1, 3 * (kSide - 1 - 81) + 1, tileColour(2), 3));
        EXPECT_TRUE(glPixelNear(1, 3 * (kSide - 1) + 1, tileColour(2), 3));
        // The hole must stay black: a run drawn with a wrong offset would put other tiles here.
        EXPECT_TRUE(glPixelNear(3 * 5 + 1, 3 * (kSide - 1 - 150) + 1, {0, 0, 0, 255}, 3));
        // A tile set past the 16-bit range grows the full atlas and lands on its cell.
        l->setTileGID(11, Point(5, 150));
        // Filling the hole pushes the 9,994 quads behind it up by one. The pixel of cell 6 checked
        // below belongs to the first of them and must still show its own tile.
        EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), kSide * kSide);
        sprite_test::beginScreen(gl().width(), gl().height());
        l->visit();
        EXPECT_TRUE(glPixelNear(3 * 5 + 1, 3 * (kSide - 1 - 150) + 1, tileColour(10), 3));
        EXPECT_TRUE(glPixelNear(3 * 6 + 1, 3 * (kSide - 1 - 150) + 1, tileColour(2), 3));
    }
    // Gives the shared configuration back what the GL really supports, since the loop leaves the
    // switch off.
    configuration->setSupportsElementIndexUint(wide);
}

}  // namespace
