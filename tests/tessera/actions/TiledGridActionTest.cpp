// The tiled grid effects on a 64 x 64 window, where a 4 x 4 grid makes tile (i, j) the cell
// (16 i, 16 j) to (16 i + 16, 16 j + 16).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>
#include <vector>

#include "tessera/actions/grid/FadeOutTRTiles.h"
#include "tessera/actions/grid/ShakyTiles3D.h"
#include "tessera/actions/grid/ShuffleTiles.h"
#include "tessera/actions/grid/SplitRows.h"
#include "tessera/actions/grid/TurnOffTiles.h"
#include "tessera/actions/grid/WavesTiles3D.h"
#include "tests/tessera/actions/GridActionFixture.h"

using namespace tessera;
using actions_test::GridActionFixture;
using actions_test::sameQuad;

namespace {

// Sixteen tiles in all, which is where the 16 in the order lengths and hidden counts comes from.
const Size kGrid(4, 4);

// The corners go bottom left, bottom right, top left, top right, so cell(1, 2) runs from (16, 32)
// to (32, 48). Depth is 0, which makes the result an exact match for a tile no effect has touched.
Quad3 cell(int i, int j) {
    const float x = 16.0f * i, y = 16.0f * j;
    return {{x, y, 0}, {x + 16, y, 0}, {x, y + 16, 0}, {x + 16, y + 16, 0}};
}

// A tile is turned off by collapsing its four corners onto the origin, where it covers no pixels.
// No real cell compares equal to that, since even cell(0, 0) has corners at 16.
bool hidden(const Quad3& q) { return sameQuad(q, Quad3{}); }

// Runs the effect's own shuffle on 0, 1, 2 and so on after a known seed, so a match shows which
// seed the effect used and that it shuffled once from the plain order. It reseeds the global
// generator, so call it after the effect has drawn its own numbers.
std::vector<unsigned> shuffledWith(unsigned seed, unsigned count) {
    std::srand(seed);
    std::vector<unsigned> order(count);
    std::iota(order.begin(), order.end(), 0u);
    ShuffleTiles::shuffle(order.data(), count);
    return order;
}

class TiledEffectTest : public GridActionFixture {
protected:
    // Each bool adds 0 or 1. The loops are fixed at 4 by 4, so the grid in place must have the
    // size of kGrid.
    int hiddenTiles() const {
        int count = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) count += hidden(tileAt(i, j));
        return count;
    }
};

TEST_F(TiledEffectTest, TurnOffTilesHidesTheTilesInOneShuffledOrder) {
    // White over the whole window, so a tile that is still drawn reads white at its centre.
    addStrip(0, 64, {255, 255, 255, 255});
    TurnOffTiles* first = TurnOffTiles::create(1, kGrid);
    EXPECT_EQ(first->getTilesCount(), 0u);  // no order before a start
    // An update before any start has no order to walk and must pass without harm.
    first->update(0.5f);
    first->startWithTarget(node);
    // Copied, so it can still be compared after the effect has been updated and a second one has
    // been started.
    const std::vector<unsigned> order = first->getTileOrder();
    // No seed was given to create, and the order is the one that seed 0 produces.
    EXPECT_EQ(order, shuffledWith(0, 16));
    // The number of tiles off is t times 16, so 0.5 turns off 8.
    for (auto [t, off] : {std::pair{0.0f, 0}, std::pair{0.5f, 8}, std::pair{1.0f, 16}}) {
        SCOPED_TRACE(t);
        first->update(t);
        EXPECT_EQ(hiddenTiles(), off);
        // The vertices alone don't prove what is seen, so the centre of every tile is read back
        // too: tile (1, 2) at pixel (24, 40).
        draw();
        int white = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) white += glPixelNear(16 * i + 8, 16 * j + 8, {255, 255, 255, 255});
        EXPECT_EQ(white, 16 - off);
    }
    // At a quarter the first four of the order are off, in cell v = column x 4 + row.
    first->update(0.25f);
    // 0.25 x 16 gives 4 tiles. An entry of 6 means column 1, row 2. The effect stood at t = 1 just
    // before, so this also shows that going back in time turns tiles on again.
    for (unsigned k = 0; k < 16; ++k)
        EXPECT_EQ(hidden(tileAt(static_cast<int>(order[k] / 4), static_cast<int>(order[k] % 4))), k < 4) << k;

    // Made the same way and started again (twice, to free the first order), the same order.
    std::srand(99);
    // The global generator now stands at another seed, so an equal order can only come from the
    // effect seeding it again at its start.
    TurnOffTiles* second = TurnOffTiles::create(1, kGrid);
    for (int start = 0; start < 3; ++start) {
        second->startWithTarget(node);
        EXPECT_EQ(second->getTileOrder(), order);
    }
    // A clone takes the settings but not the order, which it gets at its own start.
    EXPECT_EQ(dynamic_cast<TurnOffTiles*>(second->clone())->getTilesCount(), 0u);
}

TEST_F(TiledEffectTest, ShuffleTilesReseedsUnlessAllBitsAreSetAndLandsOnWholeCells) {
    std::srand(5);
    // With all bits set the effect leaves the generator as it is, so its order follows from the
    // seed 5 set just above.
    ShuffleTiles* keep = ShuffleTiles::create(1, kGrid, 0xFFFFFFFFu);
    apply(keep, node, {});
    EXPECT_EQ(keep->getTileOrder(), shuffledWith(5, 16));

    std::srand(12345);
    ShuffleTiles* seeded = ShuffleTiles::create(1, kGrid, 7);
    // The generator was left at 12345, yet each start must give the order of seed 7, whatever the
    // start before it consumed.
    for (int start = 0; start < 3; ++start) {
        apply(seeded, node, {0});
        EXPECT_EQ(seeded->getTileOrder(), shuffledWith(7, 16));
    }
    // At time 0 the order is already drawn, but no tile has left its own cell.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(sameQuad(tileAt(i, j), cell(i, j)));
    seeded->update(1);
    std::set<unsigned> landed;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The entry at column x 4 + row names the cell where that tile lands: 6 sends it to
            // column 1, row 2.
            const unsigned v = seeded->getTileOrder()[static_cast<size_t>(i * 4 + j)];
            EXPECT_TRUE(sameQuad(tileAt(i, j), cell(static_cast<int>(v / 4), static_cast<int>(v % 4)))) << i << j;
            landed.insert(v);
        }
    }
    // Sixteen different landing cells mean that no two tiles share one and none is left empty.
    EXPECT_EQ(landed.size(), 16u);
    // Half way, a tile two cells to the right sits 16 pixels along.
    const unsigned v0 = seeded->getTileOrder()[0];
    // The delta is counted in cells, destination minus own position. For tile (0, 0) that is the
    // destination itself, so an entry of 9 gives (2, 1).
    EXPECT_TRUE(seeded->getDelta(Size(0, 0)).equals(Size(static_cast<float>(v0 / 4), static_cast<float>(v0 % 4))));
    seeded->update(0.5f);
    EXPECT_FLOAT_EQ(tileAt(0, 0).bl.x, 8.0f * static_cast<float>(v0 / 4));
}

TEST_F(TiledEffectTest, FadeTestsAndShrunkTiles) {
    struct Case {
        const char* name;
        // The other fades are held through this type as well, so testFunc must dispatch to the
        // variant that was created.
        FadeOutTRTiles* fade;
        Size pos;
        float t;
        float distance;
    };
    // The distance is 1 for a whole tile and 0 for one turned off, and may exceed 1, as the 64
    // shows. For TR, (1, 1) at t = 1/2 has column + row = 2 against (4 + 4) x 1/2 = 4, and (2 /
    // 4)^6 = 1/64. BL turns the ratio over and uses 1 - t. Where the divisor would be 0, as for TR
    // at t = 0 or BL at (0, 0), the result must be 1.
    const Case cases[] = {
        {"TR at t = 0 shows everything", FadeOutTRTiles::create(1, kGrid), Size(0, 0), 0, 1},
        {"TR: (0, 0) is off at once", FadeOutTRTiles::create(1, kGrid), Size(0, 0), 0.01f, 0},
        {"TR: (1, 1) at t = 1/2 is (2 / 4)^6", FadeOutTRTiles::create(1, kGrid), Size(1, 1), 0.5f, 1.0f / 64},
        {"TR: (2, 2) at t = 1/2 is on the front", FadeOutTRTiles::create(1, kGrid), Size(2, 2), 0.5f, 1},
        {"BL never turns (0, 0) off", FadeOutBLTiles::create(1, kGrid), Size(0, 0), 1, 1},
        {"BL: (1, 1) at t = 1/2 is (4 / 2)^6", FadeOutBLTiles::create(1, kGrid), Size(1, 1), 0.5f, 64},
        {"BL: (2, 2) at t = 3/4 is (2 / 4)^6", FadeOutBLTiles::create(1, kGrid), Size(2, 2), 0.75f, 1.0f / 64},
        {"BL: everything off at t = 1", FadeOutBLTiles::create(1, kGrid), Size(3, 1), 1, 0},
        {"Up at t = 0 shows everything", FadeOutUpTiles::create(1, kGrid), Size(2, 0), 0, 1},
        {"Up turns row 0 off as soon as t > 0", FadeOutUpTiles::create(1, kGrid), Size(2, 0), 0.01f, 0},
        {"Up: row 1 at t = 1/2 is (1 / 2)^6", FadeOutUpTiles::create(1, kGrid), Size(3, 1), 0.5f, 1.0f / 64},
        {"Down never turns row 0 off", FadeOutDownTiles::create(1, kGrid), Size(1, 0), 1, 1},
        {"Down: row 2 at t = 3/4 is (1 / 2)^6", FadeOutDownTiles::create(1, kGrid), Size(0, 2), 0.75f, 1.0f / 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.fade->testFunc(c.pos, c.t), c.distance);
    }

    // Distance 1/2 on tile (1, 1): a quarter cell (4 pixels) in from each side, or in height only.
    FadeOutTRTiles* tr = FadeOutTRTiles::create(1, kGrid);
    // Started but not updated, so the grid is in its original shape when transformTile is called
    // directly.
    apply(tr, node, {});
    tr->transformTile(Point(1, 1), 0.5f);
    EXPECT_TRUE(sameQuad(tileAt(1, 1), {{20, 20, 0}, {28, 20, 0}, {20, 28, 0}, {28, 28, 0}}));
    FadeOutDownTiles* down = FadeOutDownTiles::create(1, kGrid);
    apply(down, node, {});
    down->transformTile(Point(1, 1), 0.5f);
    EXPECT_TRUE(sameQuad(tileAt(1, 1), {{16, 20, 0}, {32, 20, 0}, {16, 28, 0}, {32, 28, 0}}));

    // A whole update of TR at t = 1/2: (0, 0) off, (1, 1) shrunk, the top-right corner whole.
    apply(FadeOutTRTiles::create(1, kGrid), node, {0.5f});
    EXPECT_TRUE(hidden(tileAt(0, 0)));
    // The distance is 1/64, so the left side moves in by 8 x (1 - 1/64) = 7.875, from 16 to
    // 23.875.
    EXPECT_FLOAT_EQ(tileAt(1, 1).bl.x, 16 + 8 * (1 - 1.0f / 64));
    // Column + row is 6, beyond the 4 that the fade has reached at this time, so the tile keeps
    // its full size.
    EXPECT_TRUE(sameQuad(tileAt(3, 3), cell(3, 3)));
}

TEST_F(TiledEffectTest, SplitsWavesAndJumps) {
    // A single row at t = 1 has gone left by the full window width, from 0..64 to -64..0.
    apply(SplitRows::create(1, 1), node, {1});
    EXPECT_TRUE(tiledGrid()->getGridSize().equals(Size(1, 1)));
    EXPECT_FLOAT_EQ(tileAt(0, 0).bl.x, -64);
    EXPECT_FLOAT_EQ(tileAt(0, 0).tr.x, 0);
    // At half time the shift is 32: row 0 goes left and row 1 right. Each row is 64 / 2 = 32 high,
    // so row 1 still starts at y = 32.
    apply(SplitRows::create(1, 2), node, {0.5f});
    EXPECT_FLOAT_EQ(tileAt(0, 0).bl.x, -32);
    EXPECT_FLOAT_EQ(tileAt(0, 1).bl.x, 32);
    EXPECT_FLOAT_EQ(tileAt(0, 1).bl.y, 32);
    apply(SplitCols::create(1, 2), node, {0.5f});
    EXPECT_TRUE(tiledGrid()->getGridSize().equals(Size(2, 1)));
    // Columns move vertically instead: column 0 goes down, its top from 64 to 32, and column 1
    // goes up by the same 32.
    EXPECT_FLOAT_EQ(tileAt(0, 0).tl.y, 64 - 32);
    EXPECT_FLOAT_EQ(tileAt(1, 0).bl.y, 32);
    EXPECT_FLOAT_EQ(tileAt(1, 0).bl.x, 32);

    // Waves: z = 10 sin(pi/2 + (x + y) / 100) of the bottom-left corner, set on all four corners.
    apply(WavesTiles3D::create(1, kGrid, 1, 10), node, {0.25f});
    // Tiles (1, 2) and (2, 1) both have x + y = 48, and 10 sin(pi/2 + 0.48) is about 8.87. At (0,
    // 0) the sine is 1.
    for (auto [i, j, z] : {std::tuple{1, 2, 8.869949f}, std::tuple{2, 1, 8.869949f}, std::tuple{0, 0, 10.0f}}) {
        const Quad3 q = tileAt(i, j);
        for (const Vertex3F& v : {q.bl, q.br, q.tl, q.tr}) EXPECT_NEAR(v.z, z, 2e-4f) << i << j;
    }
    // Jumps at a quarter: the even squares up by 10 sin(pi/2), the odd ones by 10 sin(3 pi/2).
    apply(JumpTiles3D::create(1, kGrid, 1, 10), node, {0.25f});
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Quad3 q = tileAt(i, j);
            // Neighbouring tiles are half a turn apart, so the parity of i + j decides the sign.
            const float z = (i + j) % 2 == 0 ? 10.0f : -10.0f;
            for (const Vertex3F& v : {q.bl, q.br, q.tl, q.tr}) EXPECT_NEAR(v.z, z, 1e-4f) << i << j;
        }
    }
}

TEST_F(TiledEffectTest, ShakingTilesWithAndWithoutARange) {
    // Shattered: changed on the first update, kept after it, not shattered again by a restart.
    ShatteredTiles3D* shattered = ShatteredTiles3D::create(1, kGrid, 4, true);
    apply(shattered, node, {0.1f});
    std::vector<Quad3> first;
    // Random offsets may leave a single tile in place, so it is enough that some tile moved.
    bool moved = false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            first.push_back(tileAt(i, j));
            moved = moved || !sameQuad(first.back(), cell(i, j));
        }
    EXPECT_TRUE(moved);
    shattered->update(0.9f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(sameQuad(tileAt(i, j), first[static_cast<size_t>(i * 4 + j)]));
    // The restart puts whole tiles back, and since the effect remembers that it has shattered, an
    // update leaves them whole.
    apply(shattered, node, {0.5f});
    EXPECT_TRUE(sameQuad(tileAt(2, 2), cell(2, 2)));
    EXPECT_EQ(dynamic_cast<ShatteredTiles3D*>(shattered->clone()) != nullptr, true);

    // Shaky within its range, z only when asked.
    apply(ShakyTiles3D::create(1, kGrid, 2, false), node, {0.5f});
    const Quad3 q = tileAt(3, 1);
    // The undisturbed top right corner of tile (3, 1) is (64, 32), and a range of 2 allows that
    // much either way.
    EXPECT_LE(std::fabs(q.tr.x - 64), 2);
    EXPECT_LE(std::fabs(q.tr.y - 32), 2);
    EXPECT_EQ(q.tr.z, 0);

    // No range: nothing moves (no division by zero).
    for (int range : {0, -5}) {
        apply(ShakyTiles3D::create(1, kGrid, range, true), node, {0.5f});
        EXPECT_TRUE(sameQuad(tileAt(1, 1), cell(1, 1)));
        apply(ShatteredTiles3D::create(1, kGrid, range, true), node, {0.5f});
        EXPECT_TRUE(sameQuad(tileAt(3, 3), cell(3, 3)));
    }
}

TEST_F(TiledEffectTest, EffectsOnAReusedGridOfAnotherSizeTouchNothing) {
    // Active and marked for reuse, this 2 x 2 grid is what every start below meets, and none of
    // the effects asks for that size.
    TiledGrid3D* small = TiledGrid3D::create(Size(2, 2));
    node->setGrid(small);
    small->setActive(true);
    small->setReuseGrid(1);
    const std::vector<GLfloat> before = small->getVertices();
    TurnOffTiles* turnOff = TurnOffTiles::create(1, kGrid);
    ShuffleTiles* shuffle = ShuffleTiles::create(1, kGrid, 3);
    // The casts give the list one element type, which the loop needs to deduce it.
    for (TiledGrid3DAction* action :
         {(TiledGrid3DAction*)turnOff, (TiledGrid3DAction*)shuffle, (TiledGrid3DAction*)FadeOutUpTiles::create(1, kGrid),
          (TiledGrid3DAction*)SplitCols::create(1, 5), (TiledGrid3DAction*)WavesTiles3D::create(1, kGrid, 2, 5),
          (TiledGrid3DAction*)ShakyTiles3D::create(1, kGrid, 3, true)}) {
        // Starting twice also covers an effect whose first start was turned away.
        for (int start = 0; start < 2; ++start) apply(action, node, {0.3f, 1});
    }
    // No order may be drawn for a grid the effect can't use.
    EXPECT_EQ(turnOff->getTilesCount(), 0u);
    EXPECT_EQ(shuffle->getTilesCount(), 0u);
    EXPECT_EQ(node->getGrid(), small);
    EXPECT_EQ(small->getVertices(), before);
}

}  // namespace
