// The progress timer: the vertices of the radial sweep and the bar for a table of settings, the
// percentage and midpoint rules, and what it draws on the headless surface.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tessera/base/DrawCallCount.h"
#include "tessera/misc/ProgressTimer.h"
#include "tessera/sprites/Sprite.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

using namespace tessera;
using namespace sprite_test;

namespace {

// Checks a progress timer at two levels: the vertices it builds and the pixels it puts on the
// surface. The table test turns vertex positions back into unit-square points and compares them
// with expected lists in drawing order, so a reordered fan or strip fails too. Vertex data appears
// when the percentage changes and is emptied by a type change, so the tests choose the type,
// direction, midpoint and rate first and change the percentage last. Colour goes through the
// wrapped sprite, and drawing is checked by the growth of a shared draw call counter and by
// reading pixels back.
class ProgressTimerTest : public SpriteFixture {
protected:
    // A 100 x 50 sprite at the origin: unit-square point (a, b) is at (100a, 50b).
    ProgressTimer* makeTimer() {
        // The size must match the divisors 100 and 50 in unitPoints(), or the table's expected
        // points no longer apply.
        Sprite* sprite = Sprite::createWithTexture(solidTexture(100, 50, {255, 255, 255, 255}));
        sprite->setAnchorPoint(Point(0, 0));
        return ProgressTimer::create(sprite);
    }
};

// The unit-square points the vertices stand for, read back from their positions.
std::vector<Point> unitPoints(const ProgressTimer* timer) {
    std::vector<Point> points;
    for (const ColoredTexVertex& v : timer->getVertexData()) points.emplace_back(v.x / 100, v.y / 50);
    return points;
}

// Used just for the failure text, so that a mismatch shows both complete lists.
std::string describe(const std::vector<Point>& points) {
    std::string text;
    for (Point p : points) text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return text;
}

::testing::AssertionResult samePoints(const std::vector<Point>& got, const std::vector<Point>& expected) {
    // The sizes are compared first and the loop stops once same is false, so expected[i] is not
    // read past its end when the lists differ in length. The tolerance absorbs the rounding from
    // scaling to 100 x 50 and back.
    bool same = got.size() == expected.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = std::abs(got[i].x - expected[i].x) < 1e-4f && std::abs(got[i].y - expected[i].y) < 1e-4f;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(got) << "expected " << describe(expected);
}

// A fan starts with the midpoint, then the top centre, then the corners passed, then the point
// where the sweep ends. The sweep angle is taken in the unit square: 70 % is 252 degrees clockwise
// from the top, 18 short of the left direction, so the ray meets the left edge 0.5 * tan(18°) =
// 0.5 * 0.3249197 below the middle. A bar strip lists top left, bottom left, top right, bottom
// right. From the middle at 50 %, it reaches 0.25 to either side, from 0.25 to 0.75.
TEST_F(ProgressTimerTest, VerticesForATableOfSettings) {
    using Type = ProgressTimer::Type;
    struct Case {
        const char* name;
        Type type;
        bool reverse;
        Point midpoint;
        Point rate;
        float percentage;
        std::vector<Point> points;
    };
    const Point mid(0.5f, 0.5f);
    // clang-format off
    const Case cases[] = {
        {"radial 25 %", Type::RADIAL, false, mid, Point(1, 1), 25,
         {mid, Point(0.5f, 1), Point(1, 1), Point(1, 0.5f)}},
        {"radial 0 %: a degenerate fan", Type::RADIAL, false, mid, Point(1, 1), 0,
         {mid, Point(0.5f, 1), Point(0.5f, 1)}},
        {"radial 100 %: the whole sprite", Type::RADIAL, false, mid, Point(1, 1), 100,
         {mid, Point(0.5f, 1), Point(1, 1), Point(1, 0), Point(0, 0), Point(0, 1), Point(0.5f, 1)}},
        {"radial 70 %: past three corners to the left edge", Type::RADIAL, false, mid, Point(1, 1), 70,
         {mid, Point(0.5f, 1), Point(1, 1), Point(1, 0), Point(0, 0), Point(0, 0.5f - 0.5f * 0.3249197f)}},
        {"radial reverse 25 %: the left edge", Type::RADIAL, true, mid, Point(1, 1), 25,
         {mid, Point(0.5f, 1), Point(0, 1), Point(0, 0.5f)}},
        {"bar from the corner along x, 50 %", Type::BAR, false, Point(0, 0), Point(1, 0), 50,
         {Point(0, 1), Point(0, 0), Point(0.5f, 1), Point(0.5f, 0)}},
        {"bar from the middle, both axes, 50 %", Type::BAR, false, mid, Point(1, 1), 50,
         {Point(0.25f, 0.75f), Point(0.25f, 0.25f), Point(0.75f, 0.75f), Point(0.75f, 0.25f)}},
        {"bar reverse at 0 %: both halves", Type::BAR, true, mid, Point(1, 0), 0,
         {Point(0, 1), Point(0, 0), Point(0.5f, 1), Point(0.5f, 0), Point(0.5f, 1), Point(0.5f, 0), Point(1, 1),
          Point(1, 0)}},
        {"bar reverse at 100 %: two empty strips", Type::BAR, true, mid, Point(1, 0), 100,
         {Point(0, 1), Point(0, 0), Point(0, 1), Point(0, 0), Point(1, 1), Point(1, 0), Point(1, 1), Point(1, 0)}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new timer for each row, so no vertices or settings carry over from the row before.
        ProgressTimer* timer = makeTimer();
        timer->setType(c.type);
        timer->setReverseDirection(c.reverse);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        // A row at 0 % goes to 1 and then 0; a row at 25 % goes to 0 and then 25. Without this
        // step a timer already at 0 would keep its empty vertex list.
        timer->setPercentage(c.percentage == 0 ? 1 : 0);  // a change, so the next one rebuilds
        timer->setPercentage(c.percentage);
        EXPECT_TRUE(samePoints(unitPoints(timer), c.points));
    }
}

TEST_F(ProgressTimerTest, PercentageAndMidpointAreClampedAndDiscardsWaitForTheNextChange) {
    ProgressTimer* timer = makeTimer();
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_TRUE(timer->getContentSize().equals(Size(100, 50)));
    EXPECT_TRUE(timer->getVertexData().empty());
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    // The midpoint, the top centre, four corners and the top centre again: 1 + 1 + 4 + 1 = 7.
    EXPECT_EQ(timer->getVertexData().size(), 7u);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    // At 0 % the start and end of the sweep coincide, leaving the midpoint and the top centre
    // twice.
    EXPECT_EQ(timer->getVertexData().size(), 3u);
    timer->setMidpoint(Point(2, -1));
    // Each axis is clamped to 0..1 by itself: 2 becomes 1 and -1 becomes 0.
    EXPECT_TRUE(timer->getMidpoint().equals(Point(1, 0)));

    // A type change discards the vertices; the same percentage again does not rebuild them.
    timer->setType(ProgressTimer::Type::BAR);
    EXPECT_TRUE(timer->getVertexData().empty());
    // The percentage is already 0, because -5 was clamped to it above.
    timer->setPercentage(0);
    EXPECT_TRUE(timer->getVertexData().empty());
    beginScreen(gl().width(), gl().height());
    // The counter is shared and keeps running, so the test compares it with a value taken just
    // before the draw. With no vertices, draw() must not issue a call.
    unsigned int calls = drawCallCount;
    timer->draw();
    EXPECT_EQ(drawCallCount, calls);

    // Colour and opacity are the sprite's and recolour the vertices.
    timer->setPercentage(40);
    // The vertices must exist before this call, otherwise there would be nothing to recolour.
    timer->setColor(Color3B(10, 20, 30));
    EXPECT_EQ(timer->getSprite()->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(timer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(timer->getVertexData()[0].color, timer->getSprite()->getQuad().tl.colors);
    timer->setOpacity(128);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 128);
    // Index 3 is the last vertex: a bar that is not reversed is one strip of four.
    EXPECT_EQ(timer->getVertexData()[3].color, timer->getSprite()->getQuad().tl.colors);
}

TEST_F(ProgressTimerTest, ARadialRebuildTakesTheSpritesColourEvenWithTheSameVertexCount) {
    ProgressTimer* timer = makeTimer();
    timer->setMidpoint(Point(0.5f, 0.5f));
    timer->setPercentage(5);
    // 5 % is 18 degrees and 10 % is 36, both short of the top right corner at 45 degrees (12.5 %).
    // Both sweeps therefore have the same number of vertices, and a rebuild that refreshed colours
    // just on a count change would be caught.
    const size_t count = timer->getVertexData().size();
    // Set on the sprite itself, then a step within the same segment of the sweep.
    timer->getSprite()->setColor(Color3B(200, 100, 50));
    // These setters bypass the timer, so its vertices keep the old colour until the next
    // percentage change.
    timer->getSprite()->setOpacity(90);
    timer->setPercentage(10);
    ASSERT_EQ(timer->getVertexData().size(), count);
    const Color4B expected = timer->getSprite()->getQuad().tl.colors;
    EXPECT_EQ(expected.r, 200);
    EXPECT_EQ(expected.a, 90);
    for (const ColoredTexVertex& v : timer->getVertexData()) EXPECT_EQ(v.color, expected);
}

// For a rotated sprite the unit square's x runs along the texture's v and its y along u, while
// positions are computed as for an upright one. At the unit point (0.5, 1) the upright sprite has
// u halfway and v at the top right corner's value; the rotated one has v halfway and u at that
// corner's value.
TEST_F(ProgressTimerTest, RotatedSpriteSwapsTheTextureAxesOnly) {
    Texture2D* texture = solidTexture(64, 64);
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 32, 16));
    auto* rotated = newAutoreleased<Sprite>();
    ASSERT_TRUE(rotated->initWithTexture(texture, Rect(0, 0, 16, 32), true));
    for (Sprite* s : {sprite, rotated}) {
        SCOPED_TRACE(s == rotated ? "rotated" : "upright");
        s->setAnchorPoint(Point(0, 0));
        ProgressTimer* timer = ProgressTimer::create(s);
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(Point(0, 0));
        timer->setBarChangeRate(Point(1, 0));
        timer->setPercentage(50);
        // Vertex 2 is the unit point (0.5, 1).
        const ColoredTexVertex& v = timer->getVertexData()[2];
        const TexturedQuad& q = s->getQuad();
        EXPECT_FLOAT_EQ(v.x, q.bl.vertices.x * 0.5f + q.tr.vertices.x * 0.5f);
        EXPECT_FLOAT_EQ(v.y, q.tr.vertices.y);
        if (s == rotated) {
            EXPECT_FLOAT_EQ(v.u, q.tr.texCoords.u);
            EXPECT_FLOAT_EQ(v.v, q.bl.texCoords.v * 0.5f + q.tr.texCoords.v * 0.5f);
        } else {
            EXPECT_FLOAT_EQ(v.u, q.bl.texCoords.u * 0.5f + q.tr.texCoords.u * 0.5f);
            EXPECT_FLOAT_EQ(v.v, q.tr.texCoords.v);
        }
    }
}

// The 100 x 100 sprite is centred on (100, 100) and covers 50 to 150 on both axes. The samples lie
// 25 from the centre, one in each quadrant, and a quarter sweep from the top fills just the upper
// right one.
TEST_F(ProgressTimerTest, RadialQuarterDrawsOnlyTheTopRightQuadrant) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(100, 100, {0, 0, 255, 255}));
    sprite->setAnchorPoint(Point(0, 0));
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setPosition(Point(100, 100));  // the timer's centre
    timer->setPercentage(25);
    beginScreen(gl().width(), gl().height());
    unsigned int calls = drawCallCount;
    timer->visit();
    EXPECT_EQ(drawCallCount, calls + 1);
    EXPECT_TRUE(glPixelNear(125, 125, {0, 0, 255, 255}));
    EXPECT_TRUE(glPixelNear(75, 125, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(125, 75, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(75, 75, {0, 0, 0, 255}));

    // The reversed bar at 50 % along x shows the outer quarters, in two strips.
    timer->setType(ProgressTimer::Type::BAR);
    timer->setReverseDirection(true);
    timer->setBarChangeRate(Point(1, 0));
    // A new percentage is needed after the type change to get vertices again. The hidden middle
    // half runs from x = 75 to 125, so 60 and 140 fall in the two visible strips and 100 in the
    // gap.
    timer->setPercentage(50);
    beginScreen(gl().width(), gl().height());
    calls = drawCallCount;
    timer->visit();
    // Each strip is its own draw call, since one continuous strip would also fill the gap.
    EXPECT_EQ(drawCallCount, calls + 2);
    EXPECT_TRUE(glPixelNear(60, 100, {0, 0, 255, 255}));
    EXPECT_TRUE(glPixelNear(100, 100, {0, 0, 0, 255}));
    EXPECT_TRUE(glPixelNear(140, 100, {0, 0, 255, 255}));
}

}  // namespace
