/*
 * Checks three geometry helpers: rounding up to a power of two, widening a run of points into
 * pairs of vertices on either side of the line, and finding where two lines cross. The widening
 * calls pass an offset and a count of points, and the output array needs two vertices for each
 * point.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tessera/base/NextPot.h"
#include "tessera/base/PolylineOutline.h"

namespace tessera {
namespace {

TEST(NextPotTest, RaisesToThePowerOfTwo) {
    // Powers of two stay as they are and 500 goes up to 512. Above 0x80000000 the next power does
    // not fit in 32 bits, so the result is 0.
    const struct {
        unsigned int in;
        unsigned int out;
    } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {500, 512}, {1024, 1024}, {1025, 2048},
        {0x80000000u, 0x80000000u}, {0x80000001u, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_pot(c.in), c.out) << c.in;
    }
}

TEST(PolylineTest, StraightLineGivesUntwistedPairs) {
    const Point points[3] = {Point(0, 0), Point(10, 0), Point(20, 0)};
    Point vertices[6];
    // A stroke of 2 puts each vertex 1 away from the line: (10, 0) gives (10, -1) and (10, 1). The
    // order within a pair must not flip from point to point, or the strip would cross itself.
    line_to_polygon_vertices(points, 2.0f, vertices, 0, 3);
    const Point expected[6] = {Point(0, -1), Point(0, 1), Point(10, -1),
                               Point(10, 1), Point(20, -1), Point(20, 1)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(vertices[i].equals(expected[i]))
            << i << ": (" << vertices[i].x << ", " << vertices[i].y << ")";
    }
}

TEST(PolylineTest, TurnsAreMitred) {
    // A right angle (between 70 and 170 degrees) is widened along the bisector itself.
    const Point points[3] = {Point(0, 0), Point(10, 0), Point(10, 10)};
    Point vertices[6];
    line_to_polygon_vertices(points, 2.0f, vertices, 0, 3);
    // Bisector of (0, 1) and (-1, 0), normalised, times 1.
    const float h = 0.70710677f;
    // Taking max and min keeps the check independent of which vertex of the pair comes first.
    EXPECT_NEAR(std::max(vertices[2].x, vertices[3].x), 10 + h, 1e-5f);
    EXPECT_NEAR(std::min(vertices[2].x, vertices[3].x), 10 - h, 1e-5f);

    // A hairpin (about 11 degrees) uses the bisector's perpendicular.
    const Point hairpin[3] = {Point(0, 0), Point(10, 0), Point(0, 2)};
    line_to_polygon_vertices(hairpin, 2.0f, vertices, 0, 3);
    const float spread = std::fabs(vertices[2].y - vertices[3].y);
    // Widened along the bisector, the pair would be only about 0.2 apart in y; across it the gap
    // is about 1.99.
    EXPECT_GT(spread, 1.5f);
}

TEST(PolylineTest, NothingIsWrittenForASinglePoint) {
    const Point points[1] = {Point(3, 3)};
    // The 99s are markers: any write would change them.
    Point vertices[2] = {Point(99, 99), Point(99, 99)};
    line_to_polygon_vertices(points, 2.0f, vertices, 0, 1);
    EXPECT_TRUE(vertices[0].equals(Point(99, 99)));
    EXPECT_TRUE(vertices[1].equals(Point(99, 99)));
}

TEST(PolylineTest, AppendingPointsKeepsEarlierPairs) {
    const Point points[4] = {Point(0, 0), Point(10, 0), Point(20, 0), Point(30, 0)};
    Point vertices[8];
    line_to_polygon_vertices(points, 2.0f, vertices, 0, 2);
    // Offset 2 with two more points fills pairs 2 and 3, which are vertices 4 to 7.
    line_to_polygon_vertices(points, 2.0f, vertices, 2, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(vertices[2 * i].y, -1.0f) << i;
        EXPECT_FLOAT_EQ(vertices[2 * i + 1].y, 1.0f) << i;
        EXPECT_FLOAT_EQ(vertices[2 * i].x, 10.0f * i);
    }
}

TEST(PolylineTest, VertexLineIntersect) {
    float t = -1.0f;
    EXPECT_TRUE(vertex_line_intersect(0, 0, 1, 1, 0, 1, 1, 0, &t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    // The result is the fraction along the first line: it runs from x = 0 to 4 and is crossed at x
    // = 1, so 1 / 4 = 0.25.
    EXPECT_TRUE(vertex_line_intersect(0, 0, 4, 0, 1, -1, 1, 1, &t));
    EXPECT_FLOAT_EQ(t, 0.25f);
    // Parallel lines and lines of zero length are refused, and the output must keep this marker
    // value.
    t = 7.0f;
    EXPECT_FALSE(vertex_line_intersect(0, 0, 1, 0, 0, 1, 1, 1, &t));
    EXPECT_FALSE(vertex_line_intersect(1, 1, 1, 1, 0, 1, 1, 0, &t));
    EXPECT_FALSE(vertex_line_intersect(0, 0, 1, 1, 2, 2, 2, 2, &t));
    EXPECT_EQ(t, 7.0f);
}

}  // namespace
}  // namespace tessera
