// The 6.x behaviour the compatibility layer keeps on chipmunk 7, and the calls it refuses instead
// of letting chipmunk end the process.
#include "extensions/physics_nodes/ChipmunkCompat.h"

#include <chipmunk/chipmunk_private.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Frees the space when the test's scope ends. Tests take their bodies and shapes out and free them
// before that, because the space does not own them.
struct Space {
    cpSpace* space = cp6::spaceNew();
    ~Space() { cp6::spaceFree(space); }
};

TEST(ChipmunkCompatTest, VelocityLimitsClampAndForcesLast) {
    Space s;
    cpBody* body = *cp6::bodyNew(1, 1);
    cp6::spaceAddBody(s.space, body);
    // Returns false when the limit is refused, so the test stops here rather than measure an
    // unlimited body.
    ASSERT_TRUE(cp6::bodySetVelLimit(body, 5));
    ASSERT_TRUE(cp6::bodySetAngVelLimit(body, 0.5));
    cp6::bodySetForce(body, cpv(100, 0));
    cp6::bodySetTorque(body, 100);
    // With mass 1 a force of 100 adds 10 to the speed in every 0.1 step, so the first step already
    // passes the limit of 5 and is cut back to it. The spin gains 10 a step in the same way and is
    // held at 0.5.
    for (int i = 0; i < 10; ++i) cp6::spaceStep(s.space, 0.1);
    EXPECT_DOUBLE_EQ(cpvlength(cp6::bodyGetVel(body)), 5);
    EXPECT_DOUBLE_EQ(cp6::bodyGetAngVel(body), 0.5);
    EXPECT_EQ(cp6::bodyGetForce(body).x, 100) << "6 keeps forces until they are reset";
    cp6::bodyResetForces(body);
    EXPECT_EQ(cp6::bodyGetForce(body).x, 0);
    // The body has to leave the space before it is freed, or the space would keep a pointer to
    // freed memory.
    cp6::spaceRemoveBody(s.space, body);
    cp6::bodyFree(body);
}

TEST(ChipmunkCompatTest, ARestingBodyFallsAsleep) {
    Space s;
    // Sleeping is off in a new chipmunk space until a finite threshold is set.
    cpSpaceSetSleepTimeThreshold(s.space, 0.5);
    cp6::spaceSetGravity(s.space, cpv(0, -100));
    cpShape* ground = cp6::segmentShapeNew(cpSpaceGetStaticBody(s.space), cpv(-50, 0), cpv(50, 0), 0);
    cp6::spaceAddStaticShape(s.space, ground);
    cpBody* body = *cp6::bodyNew(1, cpMomentForBox(1, 2, 2));
    // The box is 2 high, so with its centre at 1 its lower edge lies on the ground at 0 and it
    // rests from the start.
    cp6::bodySetPos(body, cpv(0, 1));
    cp6::spaceAddBody(s.space, body);
    cpShape* box = cp6::boxShapeNew(body, 2, 2);
    cp6::shapeSetFriction(box, 1);
    cp6::spaceAddShape(s.space, box);
    // 300 steps of 1/60 make 5 seconds, ten times the sleep threshold.
    for (int i = 0; i < 300; ++i) cp6::spaceStep(s.space, 1.0 / 60);
    EXPECT_TRUE(cp6::bodyIsSleeping(body));
    // Asleep already: sleeping again would move it to another group (no group), which chipmunk
    // aborts on; its own group is fine.
    EXPECT_FALSE(cp6::bodySleep(body).ok);
    EXPECT_TRUE(cp6::bodySleepWithGroup(body, {body}).ok);
    EXPECT_TRUE(cp6::bodyIsSleeping(body));
    // Everything leaves the space first, then the shapes are freed, and last the body they point
    // to.
    cp6::spaceRemoveAll(s.space);
    cp6::shapeFree(box);
    cp6::shapeFree(ground);
    cp6::bodyFree(body);
}

TEST(ChipmunkCompatTest, LayersAndGroupsFilterPointQueries) {
    Space s;
    cpBody* body = cp6::bodyNewStatic();
    cpShape* circle = cp6::circleShapeNew(body, 5, cpvzero);
    // A query sees a shape when their layer bits overlap: 4 & 2 is 0, so the first query finds
    // nothing, while 4 & 6 is 4 and finds the circle.
    cp6::shapeSetLayers(circle, 4);
    cp6::spaceAddShape(s.space, circle);
    EXPECT_EQ(cp6::spacePointQueryFirst(s.space, cpvzero, 2, 0), nullptr);
    EXPECT_EQ(cp6::spacePointQueryFirst(s.space, cpvzero, 6, 0), circle);
    // Shape and query in the same group ignore each other, although the layers still match. Group
    // 0 means no group, which is why the earlier queries were not affected by it.
    cp6::shapeSetGroup(circle, 7);
    EXPECT_EQ(cp6::spacePointQueryFirst(s.space, cpvzero, 6, 7), nullptr) << "the same non-zero group";
    EXPECT_EQ(cp6::shapeGetLayers(circle), 4u);
    EXPECT_EQ(cp6::shapeGetGroup(circle), 7u);
    cp6::spaceRemoveShape(s.space, circle);
    cp6::shapeFree(circle);
    cp6::bodyFree(body);
}

TEST(ChipmunkCompatTest, SixGeometryAndBodies) {
    // A square of side 2 listed clockwise. The area has to come out as +4; a formula that counts
    // counter-clockwise as positive would give -4.
    const cpVect clockwise[] = {cpv(-1, -1), cpv(-1, 1), cpv(1, 1), cpv(1, -1)};
    EXPECT_DOUBLE_EQ(cp6::areaForPoly(4, clockwise), 4);
    cpBody* body = *cp6::bodyNew(2, 3);
    EXPECT_TRUE(cp6::bodyInitStatic(body).has_value());
    EXPECT_TRUE(cp6::bodyIsStatic(body));
    EXPECT_EQ(cp6::bodyGetMass(body), INFINITY);
    // The same body is turned from static back to dynamic in place, so pointers to it stay valid.
    // It belongs to no space, which is what makes it rogue below.
    EXPECT_TRUE(cp6::bodyInit(body, 4, 5).has_value());
    EXPECT_FALSE(cp6::bodyIsStatic(body));
    EXPECT_EQ(cp6::bodyGetMass(body), 4);
    EXPECT_TRUE(cp6::bodyIsRogue(body));
    // An infinite mass alone does not make a body static; that has to be asked for.
    cpBody* heavy = *cp6::bodyNew(INFINITY, 1);
    EXPECT_FALSE(cp6::bodyIsStatic(heavy));
    EXPECT_EQ(cp6::bodyGetMass(heavy), INFINITY);
    cp6::bodyFree(heavy);
    cp6::bodyFree(body);
}

struct Counter {
    int begins = 0;
};
cpBool countBegin(cpArbiter*, cpSpace*, void* data) {
    ++static_cast<Counter*>(data)->begins;
    return cpTrue;
}

TEST(ChipmunkCompatTest, HandlersAreReplacedAndRemovedWithTheirData) {
    Space s;
    Counter counter;
    ASSERT_TRUE(cp6::spaceAddCollisionHandler(s.space, 1, 2, countBegin, nullptr, nullptr, nullptr, &counter));
    // Added as (1, 2) and removed as (2, 1): the order of the two types does not matter.
    ASSERT_TRUE(cp6::spaceRemoveCollisionHandler(s.space, 2, 1));
    // Chipmunk returns the handler already stored for a pair and creates one if there is none, so
    // this shows what the removal left behind.
    cpCollisionHandler* h = cpSpaceAddCollisionHandler(s.space, 1, 2);
    EXPECT_EQ(h->userData, nullptr) << "no handler keeps a pointer its owner let go";
    EXPECT_NE(h->beginFunc, countBegin);
}

// Each of these would end the process inside chipmunk; the layer refuses and changes nothing.
TEST(ChipmunkCompatTest, RefusesWhatChipmunkWouldAbortOn) {
    Space s, other;
    cpBody* body = *cp6::bodyNew(1, 1);
    cpBody* statics = cp6::bodyNewStatic();
    cpShape* shape = cp6::circleShapeNew(body, 1, cpvzero);
    cp6::spaceAddBody(s.space, body);
    cp6::spaceAddShape(s.space, shape);
    // Each call returns whether the layer accepted it, so every entry must give false. They share
    // one set of objects and run in order, which works as long as a refused call changes nothing.
    const std::vector<std::pair<std::string, std::function<bool()>>> cases = {
        {"zero mass", [] { return cp6::bodyNew(0, 1).has_value(); }},
        {"negative moment", [] { return cp6::bodyNew(1, -1).has_value(); }},
        {"NaN mass", [] { return cp6::bodyNew(NAN, 1).has_value(); }},
        {"added twice", [&] { return cp6::spaceAddBody(s.space, body).has_value(); }},
        {"added to a second space", [&] { return cp6::spaceAddBody(other.space, body).has_value(); }},
        {"a static body added", [&] { return cp6::spaceAddBody(s.space, statics).has_value(); }},
        {"removed from another space", [&] { return cp6::spaceRemoveBody(other.space, body).ok; }},
        {"the space's static body removed", [&] { return cp6::spaceRemoveBody(s.space, cpSpaceGetStaticBody(s.space)).ok; }},
        {"shape to a second space", [&] { return cp6::spaceAddShape(other.space, shape).has_value(); }},
        {"sleep without a threshold", [&] { return cp6::bodySleep(body).ok; }},
        {"static mass", [&] { return cp6::bodySetMass(statics, 2).ok; }},
        {"body of a shape in a space", [&] { return cp6::shapeSetBody(shape, statics).ok; }},
        {"iterations 0", [&] { return cp6::spaceSetIterations(s.space, 0).ok; }},
        {"NaN position", [&] { return cp6::bodySetPos(body, cpv(NAN, 0)).ok; }},
        {"negative friction", [&] { return cp6::shapeSetFriction(shape, -1).ok; }},
        {"activateStatic of a dynamic body", [&] { return cp6::bodyActivateStatic(body, {nullptr}).ok; }},
        {"init of a body in a space", [&] { return cp6::bodyInit(body, 1, 1).has_value(); }},
        {"polygon without vertices", [&] { return cp6::polyShapeNew(body, 0, nullptr, cpvzero).has_value(); }},
        {"polygon of 4097 vertices",
         [&] {
             // The last angle is 4096 * 0.0015 = 6.144, just short of a full turn, so the points
             // are distinct and lie on one convex outline. That leaves their number as the reason
             // to refuse.
             std::vector<cpVect> verts(4097);
             for (size_t i = 0; i < verts.size(); ++i)
                 verts[i] = cpv(std::cos(i * 0.0015), std::sin(i * 0.0015));
             return cp6::polyShapeNew(body, int(verts.size()), verts.data(), cpvzero).has_value();
         }},
        {"spatial hash of 2e9 cells", [&] { return cp6::spaceUseSpatialHash(s.space, 1, 2000000000).ok; }},
        {"a position step past any number",
         [&] {
             // The speed is a valid number, but 1e308 * 10 exceeds the largest double, so the new
             // position would be infinite. The speed goes back to zero for the checks that follow.
             cp6::bodySetVel(body, cpv(1e308, 0));
             const bool moved = cp6::bodyUpdatePosition(body, 10).ok;
             cp6::bodySetVel(body, cpvzero);
             return moved;
         }},
    };
    for (const auto& [what, call] : cases) {
        EXPECT_FALSE(call()) << what;
    }
    EXPECT_TRUE(cp6::spaceUseSpatialHash(s.space, 1, cp6::kMaxSpatialHashCells).ok) << "the largest hash";
    // The lock is a private field of chipmunk, set by hand here. While it is held, removing,
    // stepping and adding handlers must all be refused.
    s.space->locked = 1;  // as inside a step
    EXPECT_FALSE(cp6::spaceRemoveShape(s.space, shape).ok);
    EXPECT_FALSE(cp6::spaceStep(s.space, 0.1).ok);
    EXPECT_FALSE(cp6::spaceAddCollisionHandler(s.space, 1, 2, nullptr, nullptr, nullptr, nullptr, nullptr).ok);
    // Has to be undone before the cleanup below, since removal is refused while the space is
    // locked.
    s.space->locked = 0;
    // The mass set at creation is still there after all the refused calls.
    EXPECT_EQ(cp6::bodyGetMass(body), 1);
    cp6::spaceRemoveAll(s.space);
    cp6::shapeFree(shape);
    cp6::bodyFree(statics);
    cp6::bodyFree(body);
}

}  // namespace
