// A physics sprite reads and writes its body; without one it is an ordinary sprite.
#include "extensions/physics_nodes/PhysicsSprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "extensions/physics_nodes/ChipmunkCompat.h"

namespace {

using tessera::extension::PhysicsSprite;

// Checks how PhysicsSprite maps position, rotation and transform to a Chipmunk body, and that it
// falls back to the node's own values without one. Bodies owns two bodies and frees them at the
// end of the scope. Tests declare it before their sprites, so the sprites are destroyed first and
// never outlive the bodies they point to.
struct Bodies {
    cpBody* a = *cp6::bodyNew(1, 1);
    cpBody* b = *cp6::bodyNew(1, 1);
    ~Bodies() {
        cp6::bodyFree(a);
        cp6::bodyFree(b);
    }
};

TEST(PhysicsSpriteTest, RotationGoesToTheBodyUnlessIgnored) {
    Bodies bodies;
    PhysicsSprite sprite;
    sprite.setCPBody(bodies.a);
    sprite.setRotation(90);
    // Degrees become radians with the sign turned: 90 gives about -1.5708. The factor is a float,
    // so the product is formed in float and then widened to match exactly.
    EXPECT_DOUBLE_EQ(cp6::bodyGetAngle(bodies.a), static_cast<double>(90 * -0.017453292f));
    EXPECT_NEAR(sprite.getRotation(), 90, 1e-4);
    EXPECT_EQ(sprite.getRotationX(), 0) << "the node's own rotation stays";

    sprite.setIgnoreBodyRotation(true);
    sprite.setRotation(30);
    EXPECT_EQ(sprite.getRotation(), 30);
    // The body keeps the angle from the first call; 30 went to the node alone.
    EXPECT_DOUBLE_EQ(cp6::bodyGetAngle(bodies.a), static_cast<double>(90 * -0.017453292f));
    const tessera::AffineTransform& t = sprite.getNodeToParentTransform();
    EXPECT_NEAR(t.a, std::cos(30 * -0.017453292), 1e-6);
    EXPECT_NEAR(t.b, std::sin(30 * -0.017453292), 1e-6);
}

TEST(PhysicsSpriteTest, EachSpriteKeepsItsOwnPositionPoint) {
    Bodies bodies;
    PhysicsSprite first, second;
    first.setCPBody(bodies.a);
    second.setCPBody(bodies.b);
    cp6::bodySetPos(bodies.a, cpv(1, 2));
    cp6::bodySetPos(bodies.b, cpv(3, 4));
    // Kept as a reference on purpose: if sprites shared one point, the next call would change it
    // to (3, 4).
    const tessera::Point& held = first.getPosition();
    second.getPosition();
    EXPECT_EQ(held.x, 1);
    EXPECT_EQ(held.y, 2);
    float x = -1, y = -1;
    first.getPosition(nullptr, &y);
    EXPECT_EQ(y, -1) << "nothing written without both pointers";
    first.getPosition(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    first.setPosition(tessera::Point(5, 6));
    EXPECT_EQ(cp6::bodyGetPos(bodies.a).x, 5);
    EXPECT_EQ(first.getPositionY(), 6);
}

TEST(PhysicsSpriteTest, TheTransformComesFromTheBodyAndTheNodesScale) {
    Bodies bodies;
    PhysicsSprite sprite;
    sprite.setContentSize(tessera::Size(10, 20));
    sprite.setAnchorPoint(tessera::Point(0.5f, 0.5f));
    sprite.setCPBody(bodies.a);
    cp6::bodySetPos(bodies.a, cpv(100, 50));
    cp6::bodySetAngle(bodies.a, M_PI / 2);
    sprite.setScaleX(2);
    const tessera::AffineTransform t = sprite.getNodeToParentTransform();
    const double c = std::cos(M_PI / 2), s = std::sin(M_PI / 2);
    EXPECT_NEAR(t.a, c * 2, 1e-6);
    EXPECT_NEAR(t.b, s * 2, 1e-6);
    EXPECT_NEAR(t.c, -s, 1e-6);
    EXPECT_NEAR(t.d, c, 1e-6);
    // The anchor lies at (5, 10), half of the size. With cosine 0 and sine 1, x is 100 + 10 = 110
    // and y is 50 - 10 = 40; the scale of 2 applies to the 5 only.
    EXPECT_NEAR(t.tx, 100 + c * -5 * 2 - s * -10, 1e-4);
    EXPECT_NEAR(t.ty, 50 + s * -5 * 2 + c * -10, 1e-4);
    EXPECT_TRUE(sprite.isDirty());
}

TEST(PhysicsSpriteTest, WithoutABodyTheNodesOwnValues) {
    PhysicsSprite sprite;
    sprite.setPosition(tessera::Point(3, 4));
    sprite.setRotation(45);
    EXPECT_EQ(sprite.getPosition().x, 3);
    EXPECT_EQ(sprite.getPositionY(), 4);
    EXPECT_EQ(sprite.getRotation(), 45);
    const tessera::AffineTransform& t = sprite.getNodeToParentTransform();
    EXPECT_NEAR(t.tx, 3, 1e-4);
    EXPECT_NEAR(t.a, std::cos(45 * M_PI / 180), 1e-5);
}

}  // namespace
