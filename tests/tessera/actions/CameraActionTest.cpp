// The camera actions on a node's own camera: the orbit's flip over the top, start values taken
// from the camera, clones and reverses.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tessera/actions/OrbitCamera.h"
#include "tessera/actions/ReverseTime.h"
#include "tessera/base/Create.h"
#include "tessera/config/Camera.h"
#include "tests/tessera/actions/NodeFixture.h"

using namespace tessera;

namespace {

constexpr float kNaN = NAN;

class CameraActionTest : public actions_test::NodeFixture {
protected:
    void expectEye(float x, float y, float z) {
        float ex, ey, ez;
        node->getCamera()->getEyeXYZ(&ex, &ey, &ez);
        // Up to float error in units of the eye distance FLT_EPSILON.
        EXPECT_NEAR(ex, x, 1e-13f);
        EXPECT_NEAR(ey, y, 1e-13f);
        EXPECT_NEAR(ez, z, 1e-13f);
    }
};

TEST_F(CameraActionTest, OrbitTurnsTheNodeOverTheTop) {
    OrbitCamera* orbit = OrbitCamera::create(1.0f, 1.0f, 0.0f, 0.0f, 180.0f, 0.0f, 0.0f);
    ASSERT_NE(orbit, nullptr);
    orbit->startWithTarget(node);
    orbit->update(0.0f);
    expectEye(0.0f, 0.0f, FLT_EPSILON);
    orbit->update(0.5f);
    expectEye(FLT_EPSILON, 0.0f, 0.0f);
    EXPECT_TRUE(node->getCamera()->isDirty());
    orbit->update(1.0f);
    expectEye(0.0f, 0.0f, -FLT_EPSILON);
    // The centre and the up vector are not touched.
    float cx, cy, cz, ux, uy, uz;
    node->getCamera()->getCenterXYZ(&cx, &cy, &cz);
    node->getCamera()->getUpXYZ(&ux, &uy, &uz);
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cz, 0.0f);
    EXPECT_EQ(uy, 1.0f);

    // Radius and azimuth run too: twice as far, a quarter turn round the z axis.
    orbit = OrbitCamera::create(1.0f, 1.0f, 1.0f, 90.0f, 0.0f, 0.0f, 90.0f);
    orbit->startWithTarget(node);
    orbit->update(1.0f);
    expectEye(0.0f, 2.0f * FLT_EPSILON, 0.0f);
}

TEST_F(CameraActionTest, NaNStartValuesAreTakenFromTheCamera) {
    // A default camera: radius 1, zenith 0, azimuth 0.
    float radius, zenith, azimuth;
    OrbitCamera* orbit = OrbitCamera::create(1.0f, kNaN, 0.0f, kNaN, 90.0f, kNaN, 0.0f);
    orbit->startWithTarget(node);
    orbit->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_FLOAT_EQ(radius, 1.0f);
    EXPECT_EQ(zenith, 0.0f);
    EXPECT_EQ(azimuth, 0.0f);
    orbit->update(0.0f);
    expectEye(0.0f, 0.0f, FLT_EPSILON);
    orbit->update(1.0f);
    expectEye(FLT_EPSILON, 0.0f, 0.0f);

    // The clone carries the filled-in degrees, not NaN: started on a camera elsewhere, it still
    // begins at radius 1 on the z axis.
    OrbitCamera* copy = orbit->clone();
    Node* other = Node::create();
    other->getCamera()->setEyeXYZ(0.0f, 3.0f * FLT_EPSILON, 0.0f);
    copy->startWithTarget(other);
    copy->update(0.0f);
    float ex, ey, ez;
    other->getCamera()->getEyeXYZ(&ex, &ey, &ez);
    EXPECT_NEAR(ez, FLT_EPSILON, 1e-13f);
    EXPECT_NEAR(ey, 0.0f, 1e-13f);

    // Started fresh on that camera, a NaN orbit stays where the eye is: radius 3, zenith and
    // azimuth 90 degrees.
    other->getCamera()->setEyeXYZ(0.0f, 3.0f * FLT_EPSILON, 0.0f);
    OrbitCamera* fresh = OrbitCamera::create(1.0f, kNaN, 0.0f, kNaN, 0.0f, kNaN, 0.0f);
    fresh->startWithTarget(other);
    fresh->update(0.0f);
    other->getCamera()->getEyeXYZ(&ex, &ey, &ez);
    EXPECT_NEAR(ex, 0.0f, 1e-13f);
    EXPECT_NEAR(ey, 3.0f * FLT_EPSILON, 1e-13f);
    EXPECT_NEAR(ez, 0.0f, 1e-13f);

    // An eye on the negative x side takes the azimuth from the other half circle.
    other->getCamera()->setEyeXYZ(-FLT_EPSILON, 0.0f, 0.0f);
    fresh->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_FLOAT_EQ(azimuth, 3.1415927f);
}

TEST_F(CameraActionTest, EyeOnTheCentreGivesTheSmallestRadiusAtHalfPi) {
    node->getCamera()->setEyeXYZ(0.0f, 0.0f, 0.0f);
    OrbitCamera* orbit = OrbitCamera::create(1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    orbit->startWithTarget(node);
    float radius, zenith, azimuth;
    orbit->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_FLOAT_EQ(radius, 1.0f);
    EXPECT_FLOAT_EQ(zenith, std::acos(0.0f));
    EXPECT_EQ(azimuth, 0.0f);
}

TEST_F(CameraActionTest, ClonesAndReverses) {
    ActionCamera* camera = newAutoreleased<ActionCamera>();
    ASSERT_NE(camera, nullptr);
    camera->startWithTarget(node);
    camera->update(0.5f);  // changes nothing
    ActionCamera* copy = camera->clone();
    EXPECT_EQ(copy->getDuration(), 0.0f);
    EXPECT_NE(copy, camera);

    OrbitCamera* orbit = OrbitCamera::create(2.0f, 1.0f, 0.0f, 0.0f, 180.0f, 0.0f, 0.0f);
    ActionInterval* reverse = orbit->reverse();
    ASSERT_NE(dynamic_cast<ReverseTime*>(reverse), nullptr);
    EXPECT_FLOAT_EQ(reverse->getDuration(), 2.0f);
    reverse->startWithTarget(node);
    reverse->update(0.0f);  // the orbit's end
    expectEye(0.0f, 0.0f, -FLT_EPSILON);
    reverse->update(1.0f);
    expectEye(0.0f, 0.0f, FLT_EPSILON);
    EXPECT_NE(dynamic_cast<ReverseTime*>(camera->reverse()), nullptr);

    // Without a target nothing is read or written.
    OrbitCamera* idle = OrbitCamera::create(1.0f, 1.0f, 0.0f, 0.0f, 180.0f, 0.0f, 0.0f);
    idle->update(0.5f);
    float radius = 5, zenith = 5, azimuth = 5;
    idle->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_EQ(radius, 0.0f);
}

}  // namespace
