// The grid action base (installing, reusing and stopping grids, reverse) and the vertex effects:
// vertices at fixed times against values worked out from the effects' formulas on a 64 x 64
// window, where a 4 x 4 grid puts vertex (i, j) at (16 i, 16 j, 0).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tessera/actions/ReverseTime.h"
#include "tessera/actions/grid/FlipX3D.h"
#include "tessera/actions/grid/Lens3D.h"
#include "tessera/actions/grid/Liquid.h"
#include "tessera/actions/grid/PageTurn3D.h"
#include "tessera/actions/grid/Ripple3D.h"
#include "tessera/actions/grid/Shaky3D.h"
#include "tessera/actions/grid/ShakyTiles3D.h"
#include "tessera/actions/grid/StopGrid.h"
#include "tessera/actions/grid/Twirl.h"
#include "tessera/actions/grid/Waves.h"
#include "tessera/actions/grid/Waves3D.h"
#include "tests/tessera/actions/GridActionFixture.h"

using namespace tessera;
using actions_test::GridActionFixture;

namespace {

const Size kGrid(4, 4);
const Point kCentre(32, 32);

class GridEffectTest : public GridActionFixture {};

TEST_F(GridEffectTest, VerticesAtFixedTimesMatchTheFormulas) {
    struct Case {
        const char* name;
        std::function<GridAction*()> make;
        float t;
        int i, j;
        Vertex3F expected;
    };
    // cos(x) stands for sin(pi / 2 + x): every wave below is at a quarter of its single cycle.
    const Case cases[] = {
        {"Waves3D: z = 10 cos(0.48)", [] { return Waves3D::create(1, kGrid, 1, 10); }, 0.25f, 1, 2,
         {16, 32, 8.869949f}},
        {"Ripple3D inside: s = 8, k = 1/9, z = 10 cos(0.8) / 9",
         [] { return Ripple3D::create(1, kGrid, kCentre, 24, 1, 10); }, 0.25f, 1, 2, {16, 32, 0.774119f}},
        {"Ripple3D at the centre: s = 24, z = 10 cos(2.4)", [] { return Ripple3D::create(1, kGrid, kCentre, 24, 1, 10); },
         0.25f, 2, 2, {32, 32, -7.373937f}},
        {"Ripple3D beyond the radius", [] { return Ripple3D::create(1, kGrid, kCentre, 24, 1, 10); }, 0.25f, 0, 2,
         {0, 32, 0}},
        {"Ripple3D exactly at the radius", [] { return Ripple3D::create(1, kGrid, kCentre, 16, 1, 10); }, 0.25f, 1, 2,
         {16, 32, 0}},
        {"Liquid inner: x = 16 + 10 cos(0.16), y = 32 + 10 cos(0.32)",
         [] { return Liquid::create(1, kGrid, 1, 10); }, 0.25f, 1, 2, {25.872273f, 41.492354f, 0}},
        {"Liquid border stays", [] { return Liquid::create(1, kGrid, 1, 10); }, 0.25f, 0, 2, {0, 32, 0}},
        {"Liquid on one cell changes nothing", [] { return Liquid::create(1, Size(1, 1), 1, 10); }, 0.25f, 1, 1,
         {64, 64, 0}},
        {"Lens3D: p = 1/3, z = 0.7 x 24 (1/3)^0.7", [] { return Lens3D::create(1, kGrid, kCentre, 24); }, 0.5f, 1, 2,
         {16, 32, 7.786179f}},
        {"Lens3D at its position", [] { return Lens3D::create(1, kGrid, kCentre, 24); }, 0.5f, 2, 2, {32, 32, 0}},
        {"Lens3D exactly at the radius", [] { return Lens3D::create(1, kGrid, kCentre, 16); }, 0.5f, 1, 2,
         {16, 32, 0}},
        {"Twirl: r = 1, a = -1, x = 32 - 16 cos 1, y = 32 - 16 sin 1",
         [] { return Twirl::create(1, kGrid, kCentre, 1, 10); }, 0.25f, 1, 2, {23.355163f, 18.536464f, 0}},
        {"Waves vertical then horizontal: x = 16 + 10 cos(0.32), y = 32 + 10 cos(x / 100)",
         [] { return Waves::create(1, kGrid, 1, 10, true, true); }, 0.25f, 1, 2, {25.492354f, 41.676826f, 0}},
        {"Waves horizontal only: y = 32 + 10 cos(0.16)", [] { return Waves::create(1, kGrid, 1, 10, true, false); },
         0.25f, 1, 2, {16, 41.872273f, 0}},
        // One cell over the whole window: x = 64 at (1, 1); at t = 1/2, dx = 64 - 64 cos(pi/4), dz = 16.
        {"FlipX3D left edge", [] { return FlipX3D::create(1); }, 0.5f, 0, 0, {18.745166f, 0, 16}},
        {"FlipX3D right edge", [] { return FlipX3D::create(1); }, 0.5f, 1, 1, {45.254834f, 64, -16}},
        {"FlipY3D bottom edge", [] { return FlipY3D::create(1); }, 0.5f, 1, 0, {64, 18.745166f, 16}},
        {"FlipY3D top edge", [] { return FlipY3D::create(1); }, 0.5f, 0, 1, {0, 45.254834f, -16}},
        // At t = 1/4: ay = -100, theta = pi/4; (64, 0) lies 118.73 from the apex.
        {"PageTurn3D bottom-right", [] { return PageTurn3D::create(1, kGrid); }, 0.25f, 4, 0,
         {60.523028f, 0.503069f, 2.603358f}},
        {"PageTurn3D left edge stays flat at z 0.5", [] { return PageTurn3D::create(1, kGrid); }, 0.25f, 0, 0,
         {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node = Node::create();
        GridAction* action = c.make();
        ASSERT_NE(action, nullptr);
        apply(action, node, {c.t});
        ASSERT_NE(grid3D(), nullptr);
        EXPECT_TRUE(grid3D()->isActive());
        const Vertex3F v = vertexAt(c.i, c.j);
        EXPECT_NEAR(v.x, c.expected.x, 2e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 2e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 2e-4f);
    }
}

TEST_F(GridEffectTest, CreationAndClones) {
    auto* flip = newAutoreleased<FlipX3D>();
    EXPECT_FALSE(flip->initWithSize(Size(2, 2), 1));
    EXPECT_TRUE(flip->initWithSize(Size(1, 1), 1));
    EXPECT_TRUE(FlipY3D::create(3)->getGridSize().equals(Size(1, 1)));
    EXPECT_NE(dynamic_cast<FlipY3D*>(FlipY3D::create(1)->clone()), nullptr);

    Waves3D* waves = Waves3D::create(2, kGrid, 3, 7);
    waves->setAmplitudeRate(0.5f);
    Waves3D* copy = waves->clone();
    EXPECT_FLOAT_EQ(copy->getAmplitudeRate(), 1.0f);
    EXPECT_FLOAT_EQ(copy->getAmplitude(), 7.0f);
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.0f);
    EXPECT_TRUE(copy->getGridSize().equals(kGrid));

    Lens3D* lens = Lens3D::create(1, kGrid, kCentre, 24);
    EXPECT_FLOAT_EQ(lens->getLensEffect(), 0.7f);
    lens->setLensEffect(0.2f);
    lens->setConcave(true);
    EXPECT_FLOAT_EQ(lens->clone()->getLensEffect(), 0.7f);
}

TEST_F(GridEffectTest, TheLensIsWorkedOutAgainOnlyAfterTheCentreMoves) {
    Lens3D* lens = Lens3D::create(1, kGrid, kCentre, 24);
    apply(lens, node, {0});
    const float z = vertexAt(1, 2).z;
    ASSERT_GT(z, 0);
    // Clear the drawn mesh: an update that runs would write it again.
    grid3D()->setVertex(Point(1, 2), {0, 0, 0});
    lens->update(0.5f);
    EXPECT_EQ(vertexAt(1, 2).z, 0);
    lens->setPosition(kCentre);
    lens->setLensEffect(0.3f);
    lens->setConcave(true);
    lens->update(0.5f);
    EXPECT_EQ(vertexAt(1, 2).z, 0);  // same point, lens effect and concavity alone: nothing
    lens->setPosition(Point(32, 33));
    lens->update(0.5f);
    EXPECT_LT(vertexAt(1, 2).z, 0);  // concave now, with the new effect
}

TEST_F(GridEffectTest, StartInstallsReusesOrLeavesTheGrid) {
    // A first effect installs an active grid; a second one replaces it with a new one.
    apply(Waves3D::create(1, kGrid, 1, 10), node, {0.25f});
    Retained<Grid3D> first(grid3D());
    ASSERT_NE(first.get(), nullptr);
    apply(Waves3D::create(1, kGrid, 1, 10), node, {});
    EXPECT_NE(grid3D(), first.get());
    EXPECT_FALSE(first->isActive());

    // Reuse twice: the next effect of the same size keeps the grid, deforms the deformed mesh and
    // leaves the count at 1.
    apply(Waves3D::create(1, kGrid, 1, 10), node, {0.25f});
    Grid3D* grid = grid3D();
    const float once = vertexAt(1, 2).z;
    apply(ReuseGrid::create(2), node, {1});
    EXPECT_EQ(grid->getReuseGrid(), 2);
    apply(Waves3D::create(1, kGrid, 1, 10), node, {0.25f});
    EXPECT_EQ(grid3D(), grid);
    EXPECT_EQ(grid->getReuseGrid(), 1);
    EXPECT_NEAR(vertexAt(1, 2).z, 2 * once, 1e-4f);

    // Reuse pending but another size: nothing installed, the grid untouched, updates do nothing.
    const std::vector<GLfloat> before = grid->getVertices();
    apply(Waves3D::create(1, Size(8, 8), 1, 10), node, {0.25f, 0.5f});
    EXPECT_EQ(grid3D(), grid);
    EXPECT_EQ(grid->getReuseGrid(), 1);
    EXPECT_EQ(grid->getVertices(), before);
    // An effect of the other kind and the same size takes the reuse but cannot move the vertices.
    apply(ShakyTiles3D::create(1, kGrid, 5, true), node, {0.25f});
    EXPECT_EQ(grid3D(), grid);
    EXPECT_EQ(grid->getReuseGrid(), 0);
    EXPECT_EQ(grid->getVertices(), before);

    // StopGrid switches off; ReuseGrid on an inactive grid does nothing; the next effect installs
    // a new grid as usual.
    apply(StopGrid::create(), node, {1});
    EXPECT_FALSE(grid->isActive());
    apply(ReuseGrid::create(3), node, {1});
    EXPECT_EQ(grid->getReuseGrid(), 0);
    apply(Waves3D::create(1, kGrid, 1, 10), node, {});
    EXPECT_NE(grid3D(), grid);
    EXPECT_TRUE(grid3D()->isActive());

    // Instant actions reverse to their clones.
    EXPECT_NE(dynamic_cast<StopGrid*>(StopGrid::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<ReuseGrid*>(ReuseGrid::create(2)->reverse()), nullptr);
}

TEST_F(GridEffectTest, ReverseIsAReverseTimeOfTheClone) {
    Waves3D* waves = Waves3D::create(1, kGrid, 1, 10);
    auto* reversed = dynamic_cast<ReverseTime*>(waves->reverse());
    ASSERT_NE(reversed, nullptr);
    reversed->startWithTarget(node);
    reversed->update(0.75f);  // the clone at t = 0.25
    EXPECT_NEAR(vertexAt(1, 2).z, 8.869949f, 2e-4f);
    reversed->update(1);
    EXPECT_NEAR(vertexAt(1, 2).z, 10 * std::sin(0.48f), 2e-4f);
}

TEST_F(GridEffectTest, ShakingWithoutARangeAndOnAGridOfAnotherSizeStaysInBounds) {
    // No jitter for a range of 0 or below; a huge range neither overflows nor leaves it.
    for (int range : {0, -3}) {
        apply(Shaky3D::create(1, kGrid, range, true), node, {0.5f});
        const Vertex3F v = vertexAt(3, 1);
        EXPECT_TRUE(v.x == 48 && v.y == 16 && v.z == 0) << range;
    }
    apply(Shaky3D::create(1, kGrid, INT_MAX, true), node, {0.5f});
    EXPECT_LE(std::fabs(vertexAt(3, 1).z), static_cast<float>(INT_MAX));
    apply(Shaky3D::create(1, kGrid, 3, false), node, {0.5f});
    EXPECT_LE(std::fabs(vertexAt(3, 1).x - 48), 3);
    EXPECT_EQ(vertexAt(3, 1).z, 0);

    // A smaller reused grid: every effect runs over its own larger size without touching it.
    Grid3D* small = Grid3D::create(Size(2, 2));
    node->setGrid(small);
    small->setActive(true);
    small->setReuseGrid(1);
    const std::vector<GLfloat> before = small->getVertices();
    for (GridAction* action : {(GridAction*)Shaky3D::create(1, kGrid, 3, true), (GridAction*)Liquid::create(1, kGrid, 1, 5),
                               (GridAction*)PageTurn3D::create(1, kGrid), (GridAction*)FlipX3D::create(1)}) {
        apply(action, node, {0.3f, 0.6f});
    }
    EXPECT_EQ(small->getVertices(), before);
}

// The picture: red on the left half, green on the right.
class GridEffectDrawTest : public GridActionFixture {
protected:
    void SetUp() override {
        GridActionFixture::SetUp();
        addStrip(0, 32, {255, 0, 0, 255});
        addStrip(32, 32, {0, 255, 0, 255});
    }
};

TEST_F(GridEffectDrawTest, AFlipMirrorsThePictureAndStopGridRestoresIt) {
    apply(FlipX3D::create(1), node, {1});
    draw();
    EXPECT_TRUE(glPixelNear(16, 32, {0, 255, 0, 255}));
    EXPECT_TRUE(glPixelNear(48, 32, {255, 0, 0, 255}));
    apply(StopGrid::create(), node, {1});
    draw();
    EXPECT_TRUE(glPixelNear(16, 32, {255, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(48, 32, {0, 255, 0, 255}));
}

}  // namespace
