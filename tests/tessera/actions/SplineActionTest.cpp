// The spline actions and their point array: the segment chosen at each time, the end exactly on
// the last point, relative paths and their reverse, moves made by others, and arrays too short to
// make a curve.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "tessera/actions/CardinalSplineBy.h"
#include "tessera/actions/CatmullRomBy.h"
#include "tessera/actions/CatmullRomTo.h"
#include "tessera/actions/MoveBy.h"
#include "tessera/actions/PointArray.h"
#include "tests/tessera/actions/NodeFixture.h"

using namespace tessera;

namespace {

// The cardinal spline weights, written out here.
Point splineAt(Point p0, Point p1, Point p2, Point p3, float tension, float t) {
    const float s = (1.0f - tension) / 2.0f;
    const float t2 = t * t, t3 = t2 * t;
    const float b1 = s * (-t3 + 2 * t2 - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    return Point(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

PointArray* points(std::initializer_list<Point> list) {
    PointArray* array = PointArray::create(0);
    for (const Point& p : list) array->appendPoint(p);
    return array;
}

std::vector<Point> pointsOf(const PointArray* array) { return array->getPoints(); }

class SplineActionTest : public actions_test::NodeFixture {
protected:
    void expectAt(const Point& expected) {
        EXPECT_NEAR(node->getPositionX(), expected.x, 1e-4f);
        EXPECT_NEAR(node->getPositionY(), expected.y, 1e-4f);
    }

    const Point a{0.0f, 0.0f}, b{100.0f, 0.0f}, c{100.0f, 100.0f};
};

TEST_F(SplineActionTest, SegmentsAndTheirNeighbours) {
    for (float tension : {0.0f, 0.3f}) {
        SCOPED_TRACE(tension);
        CardinalSplineTo* spline = CardinalSplineTo::create(1.0f, points({a, b, c}), tension);
        spline->startWithTarget(node);
        spline->update(0.0f);
        EXPECT_EQ(node->getPosition(), a);
        spline->update(0.25f);  // segment 0 at 0.5: the first point twice
        expectAt(splineAt(a, a, b, c, tension, 0.5f));
        spline->update(0.75f);  // segment 1 at 0.5: the last point twice
        expectAt(splineAt(a, b, c, c, tension, 0.5f));
        spline->update(1.0f);
        EXPECT_EQ(node->getPosition(), c);  // exactly
    }
    // The Catmull-Rom form is the tension 0.5.
    CatmullRomTo* catmull = CatmullRomTo::create(1.0f, points({a, b, c}));
    catmull->startWithTarget(node);
    catmull->update(0.25f);
    expectAt(splineAt(a, a, b, c, 0.5f, 0.5f));
}

TEST_F(SplineActionTest, MovesByOthersStayApplied) {
    node->setPosition(a);
    manager->addAction(CardinalSplineTo::create(1.0f, points({a, b, c}), 0.0f), node, false);
    manager->update(0.0f);
    manager->update(0.25f);
    node->setPosition(node->getPosition() + Point(10.0f, 0.0f));  // moved by someone else
    manager->update(0.25f);
    expectAt(splineAt(a, b, c, c, 0.0f, 0.0f) + Point(10.0f, 0.0f));
    manager->update(0.25f);  // nothing else moved it: the offset is kept
    expectAt(splineAt(a, b, c, c, 0.0f, 0.5f) + Point(10.0f, 0.0f));
    manager->update(0.25f);
    expectAt(c + Point(10.0f, 0.0f));
}

TEST_F(SplineActionTest, RelativeSplineAndItsReverse) {
    node->setPosition(Point(50.0f, 50.0f));
    CardinalSplineBy* by = CardinalSplineBy::create(2.0f, points({a, b, c}), 0.0f);
    by->startWithTarget(node);
    by->update(0.0f);
    EXPECT_EQ(node->getPosition(), Point(50.0f, 50.0f));
    by->update(1.0f);
    EXPECT_EQ(node->getPosition(), Point(150.0f, 150.0f));

    CardinalSplineBy* back = by->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 2.0f);
    const std::vector<Point> reversed = {Point(0, 0), Point(0, -100), Point(-100, -100)};
    EXPECT_EQ(pointsOf(back->getPoints()), reversed);
    back->startWithTarget(node);
    back->update(1.0f);
    EXPECT_EQ(node->getPosition(), Point(50.0f, 50.0f));
    // The original array is untouched.
    EXPECT_EQ(pointsOf(by->getPoints()), (std::vector<Point>{a, b, c}));

    CatmullRomBy* catmull = CatmullRomBy::create(1.0f, points({a, b, c}));
    CatmullRomBy* catmullBack = catmull->reverse();
    EXPECT_EQ(pointsOf(catmullBack->getPoints()), reversed);

    // The absolute reverse walks the points backwards; clones own a copy of the array.
    CardinalSplineTo* to = CardinalSplineTo::create(1.0f, points({a, b, c}), 0.2f);
    EXPECT_EQ(pointsOf(to->reverse()->getPoints()), (std::vector<Point>{c, b, a}));
    CardinalSplineTo* copy = to->clone();
    EXPECT_NE(copy->getPoints(), to->getPoints());
    EXPECT_EQ(pointsOf(copy->getPoints()), pointsOf(to->getPoints()));
    EXPECT_EQ(typeid(*catmull->clone()), typeid(CatmullRomBy));
    EXPECT_EQ(typeid(*CatmullRomTo::create(1.0f, points({a, b}))->reverse()), typeid(CatmullRomTo));
}

TEST_F(SplineActionTest, FewerThanTwoPointsLeaveTheNodeWhereItIs) {
    const std::vector<PointArray*> arrays = {points({}), points({Point(30.0f, 40.0f)}), nullptr};
    for (PointArray* array : arrays) {
        for (bool relative : {false, true}) {
            SCOPED_TRACE(testing::Message() << (array ? array->count() : 99) << (relative ? " by" : " to"));
            CardinalSplineTo* spline = relative ? CardinalSplineBy::create(1.0f, array, 0.0f)
                                                : CardinalSplineTo::create(1.0f, array, 0.0f);
            ASSERT_NE(spline, nullptr);  // creation succeeds
            node->setPosition(Point(5.0f, 6.0f));
            spline->startWithTarget(node);
            for (float t : {0.0f, 0.5f, 1.0f}) spline->update(t);
            EXPECT_EQ(node->getPosition(), Point(5.0f, 6.0f));
            EXPECT_NE(spline->reverse(), nullptr);
            EXPECT_NE(spline->clone(), nullptr);
        }
    }
    // Times outside 0..1 (from an overshooting ease) stay on the end segments.
    CardinalSplineTo* spline = CardinalSplineTo::create(1.0f, points({a, b, c}), 0.0f);
    spline->startWithTarget(node);
    spline->update(-0.1f);
    expectAt(splineAt(a, a, b, c, 0.0f, -0.2f));
    spline->update(1.1f);
    expectAt(splineAt(b, c, c, c, 0.0f, 0.2f));
}

TEST_F(SplineActionTest, PointArrayEdits) {
    PointArray* array = points({a, b, c});
    EXPECT_EQ(array->getPointAt(-1), a);
    EXPECT_EQ(array->getPointAt(3), c);
    EXPECT_EQ(array->getPointAt(1000), c);
    array->insertPoint(Point(7, 7), 0);
    EXPECT_EQ(array->getPointAt(0), Point(7, 7));
    array->insertPoint(Point(8, 8), 4);  // at the count: appended
    array->insertPoint(Point(9, 9), 9);  // past the count: ignored
    EXPECT_EQ(array->count(), 5u);
    EXPECT_EQ(array->getPointAt(4), Point(8, 8));
    array->removePointAt(4);
    array->removePointAt(4);  // outside: ignored
    array->replacePoint(Point(1, 1), 0);
    array->replacePoint(Point(1, 1), 4);  // outside: ignored
    EXPECT_EQ(pointsOf(array), (std::vector<Point>{Point(1, 1), a, b, c}));
    EXPECT_EQ(pointsOf(array->reversedCopy()), (std::vector<Point>{c, b, a, Point(1, 1)}));
    array->setPoints({b});
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(PointArray::create(4)->getPointAt(0), Point());
}

TEST_F(SplineActionTest, UpdatePositionWithoutATargetMovesNothing) {
    // Scripts can call it on a spline that never started; once started, the relative form adds
    // the start position.
    CardinalSplineTo* to = CardinalSplineTo::create(1.0f, points({a, b}), 0);
    CardinalSplineTo* by = CardinalSplineBy::create(1.0f, points({a, b}), 0);
    for (CardinalSplineTo* spline : {to, by}) {
        spline->updatePosition(Point(5, 5));
        EXPECT_EQ(spline->getTarget(), nullptr);
        node->setPosition(Point(1, 2));
        spline->startWithTarget(node);
        spline->updatePosition(Point(5, 5));
        EXPECT_EQ(node->getPosition(), spline == by ? Point(6, 7) : Point(5, 5));
    }
}

}  // namespace
