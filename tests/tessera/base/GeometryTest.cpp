/*
 * Checks the value types for points, sizes, rectangles, affine transforms and colours, together
 * with the parsers that read them from brace-delimited text. The tests are independent and share
 * only a helper that compares transforms field by field. Expected numbers are small enough to work
 * out by hand, and a tolerance is used where trigonometry or inversion brings in rounding.
 */
#include <cfloat>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tessera/base/AffineTransform.h"
#include "tessera/base/Color.h"
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Size.h"

namespace tessera {
namespace {

// Compares all six fields with the same tolerance. A tolerance of 0 asks for exact values.
void expectTransform(const AffineTransform& t, const AffineTransform& expected, float tolerance) {
    EXPECT_NEAR(t.a, expected.a, tolerance);
    EXPECT_NEAR(t.b, expected.b, tolerance);
    EXPECT_NEAR(t.c, expected.c, tolerance);
    EXPECT_NEAR(t.d, expected.d, tolerance);
    EXPECT_NEAR(t.tx, expected.tx, tolerance);
    EXPECT_NEAR(t.ty, expected.ty, tolerance);
}

TEST(GeometryTest, EqualityUsesAStrictEpsilon) {
    const Point origin;
    EXPECT_TRUE(origin.equals(Point(1e-8f, 0.0f)));
    EXPECT_FALSE(origin.equals(Point(1e-6f, 0.0f)));
    // A difference of exactly FLT_EPSILON already counts as unequal, so the comparison is "less
    // than", not "less than or equal".
    EXPECT_FALSE(origin.equals(Point(0.0f, FLT_EPSILON)));
    // Floats near 2 are about 2.4e-7 apart, so adding 1e-8 rounds back to 2 and both heights are
    // the same number.
    EXPECT_TRUE(Size(1.0f, 2.0f).equals(Size(1.0f, 2.0f + 1e-8f)));
    EXPECT_FALSE(Rect(0, 0, 1, 1).equals(Rect(0, 0, 1, 1.001f)));
    EXPECT_TRUE(Rect().equals(Rect::ZERO));
    EXPECT_TRUE(Point::ZERO == Point(0.0f, 0.0f));
    EXPECT_TRUE(Size::ZERO.equals(Size()));
}

TEST(GeometryTest, PointArithmetic) {
    const Point p(3.0f, 4.0f);
    EXPECT_TRUE((p + Point(1, 1)).equals(Point(4, 5)));
    EXPECT_TRUE((p - Point(1, 1)).equals(Point(2, 3)));
    EXPECT_TRUE((-p).equals(Point(-3, -4)));
    EXPECT_TRUE((p * 2.0f).equals(Point(6, 8)));
    EXPECT_TRUE((p / 2.0f).equals(Point(1.5f, 2)));
    EXPECT_FLOAT_EQ(p.getLength(), 5.0f);
    EXPECT_TRUE(p.normalize().equals(Point(0.6f, 0.8f)));
    // A zero-length vector has no direction. It normalizes to (1, 0) instead of dividing by zero.
    EXPECT_TRUE(Point().normalize().equals(Point(1, 0)));
    // Relative to the pivot (1, 1) the point is (1, 0). A quarter turn makes that (0, 1), and
    // adding the pivot back gives (1, 2).
    const Point turned = Point(2, 1).rotateByAngle(Point(1, 1), static_cast<float>(std::numbers::pi / 2));
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-6f);
}

TEST(GeometryTest, LineIntersection) {
    float s = -1.0f;
    float t = -1.0f;
    EXPECT_TRUE(Point::isLineIntersect(Point(0, 0), Point(1, 1), Point(0, 1), Point(1, 0), &s, &t));
    // The lines cross at (0.5, 0.5), halfway along each pair of points.
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // Parallel lines that are apart never meet.
    EXPECT_FALSE(Point::isLineIntersect(Point(0, 0), Point(1, 0), Point(0, 1), Point(1, 1), &s, &t));

    // Collinear: true, with the unscaled numerators.
    EXPECT_TRUE(Point::isLineIntersect(Point(0, 0), Point(1, 0), Point(2, 0), Point(3, 0), &s, &t));
    // The spans 0..1 and 2..3 do not touch and the result is still true, so here s and t must not
    // be read as a meeting point.
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);

    // The marker value shows that a line whose two points coincide is refused before either output
    // is written.
    s = t = 42.0f;
    EXPECT_FALSE(Point::isLineIntersect(Point(1, 1), Point(1, 1), Point(0, 1), Point(1, 0), &s, &t));
    EXPECT_EQ(s, 42.0f);
    EXPECT_EQ(t, 42.0f);
}

TEST(GeometryTest, RectContainmentAndIntersection) {
    const Rect r(0, 0, 10, 10);
    // The far edge belongs to the rectangle, so x = 10 is inside.
    EXPECT_TRUE(r.containsPoint(Point(10, 5)));
    EXPECT_TRUE(r.containsPoint(Point(0, 0)));
    EXPECT_FALSE(r.containsPoint(Point(10.01f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 0, 5, 5)));   // shares an edge
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 1, 1)));  // shares a corner
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // This rectangle covers y from -6 to -1 and so ends below r.
    EXPECT_FALSE(r.intersectsRect(Rect(0, -6, 5, 5)));
    EXPECT_FLOAT_EQ(Rect(1, 2, 3, 4).getMaxX(), 4.0f);
    EXPECT_FLOAT_EQ(Rect(1, 2, 3, 4).getMaxY(), 6.0f);
}

TEST(GeometryTest, BracePairParsers) {
    // Text around the braces is ignored, but there must be one pair of braces holding exactly two
    // non-empty parts. Malformed input gives the origin, which a caller cannot tell from a real
    // "{0,0}".
    const struct {
        const char* text;
        Point expected;
    } points[] = {
        {"{1,2}", Point(1, 2)},
        {"before {1,2} after", Point(1, 2)},
        {"{ 1.5 , -2 }", Point(1.5f, -2)},
        {"{12}", Point()},
        {"{1,2,3}", Point()},
        {"{1,}", Point()},
        {"{,2}", Point()},
        {"{1,,2}", Point()},
        {"{{1,2}", Point()},
        {"}1,2{", Point()},
        {"", Point()},
        {"{a,b}", Point()},
    };
    for (const auto& c : points) {
        EXPECT_TRUE(PointFromString(c.text).equals(c.expected)) << c.text;
    }
    EXPECT_TRUE(PointFromString(nullptr).equals(Point()));
    // Each part is converted on its own: "a" reads as 0 and the 3 survives. "{a,b}" in the table
    // gives the origin in the same way.
    EXPECT_TRUE(PointFromString("{a,3}").equals(Point(0, 3)));
    EXPECT_TRUE(SizeFromString("{640,960}").equals(Size(640, 960)));
    EXPECT_TRUE(SizeFromString("640,960").equals(Size()));

    // Both the outer braces and the comma between the two pairs are required. Anything less gives
    // the zero rectangle.
    const struct {
        const char* text;
        Rect expected;
    } rects[] = {
        {"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
        {"x{{1,2},{3,4}}y", Rect(1, 2, 3, 4)},
        {"{{1,2},{3,4}", Rect()},
        {"{{1,2}{3,4}}", Rect()},
        {"{{1,2},{3}}", Rect()},
        {"{1,2,3,4}", Rect()},
    };
    for (const auto& c : rects) {
        EXPECT_TRUE(RectFromString(c.text).equals(c.expected)) << c.text;
    }
    EXPECT_TRUE(RectFromString(nullptr).equals(Rect()));
}

TEST(GeometryTest, AffineTransforms) {
    const AffineTransform identity = AffineTransformMakeIdentity();
    expectTransform(identity, AffineTransformMake(1, 0, 0, 1, 0, 0), 0.0f);
    expectTransform(AffineTransformInvert(identity), identity, 0.0f);

    // The determinant is 2 * 3 - 0.5 * (-1) = 6.5, so an inverse exists.
    const AffineTransform t = AffineTransformMake(2, 0.5f, -1, 3, 10, -4);
    expectTransform(AffineTransformConcat(t, AffineTransformInvert(t)), identity, 1e-5f);

    // t1 first, then t2: scale by 2, then move by (5, 0).
    const AffineTransform scaleThenMove =
        AffineTransformConcat(AffineTransformMake(2, 0, 0, 2, 0, 0), AffineTransformMake(1, 0, 0, 1, 5, 0));
    const Point moved = PointApplyAffineTransform(Point(1, 1), scaleThenMove);
    // (1, 1) scales to (2, 2) and moves to (7, 2). The opposite order would give x = 12.
    EXPECT_FLOAT_EQ(moved.x, 7.0f);
    EXPECT_FLOAT_EQ(moved.y, 2.0f);

    // The translation happens in the transform's own space.
    const AffineTransform scaledMove = AffineTransformTranslate(AffineTransformMake(2, 0, 0, 3, 1, 1), 1, 1);
    // The step (1, 1) is scaled by (2, 3) before it is added: 1 + 2 = 3 and 1 + 3 = 4.
    EXPECT_FLOAT_EQ(scaledMove.tx, 3.0f);
    EXPECT_FLOAT_EQ(scaledMove.ty, 4.0f);

    const AffineTransform quarter = AffineTransformRotate(identity, static_cast<float>(std::numbers::pi / 2));
    const Point turned = PointApplyAffineTransform(Point(1, 0), quarter);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);

    // The corners land on (0, 0), (0, 2), (-1, 0) and (-1, 2). The result is the upright box
    // around them, so width and height swap.
    const Rect box = RectApplyAffineTransform(Rect(0, 0, 2, 1), quarter);
    EXPECT_NEAR(box.origin.x, -1.0f, 1e-6f);
    EXPECT_NEAR(box.origin.y, 0.0f, 1e-6f);
    EXPECT_NEAR(box.size.width, 1.0f, 1e-6f);
    EXPECT_NEAR(box.size.height, 2.0f, 1e-6f);

    float m[16];
    AffineTransformToGL(AffineTransformMake(1, 2, 3, 4, 5, 6), m);
    // Column-major 4x4 layout: the translation sits in elements 12 and 13, and z passes through
    // unchanged.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], expected[i]) << i;
    }
}

TEST(GeometryTest, ColoursFromFloats) {
    // 0.5 * 255 = 127.5 is cut to 127, not rounded up to 128.
    EXPECT_EQ(Color4B(Color4F(1.0f, 0.5f, 0.0f, 1.0f)), Color4B(255, 127, 0, 255));
    EXPECT_EQ(Color3B::WHITE, Color3B(255, 255, 255));
    EXPECT_EQ(Color3B::BLACK, Color3B());
}

}  // namespace
}  // namespace tessera
