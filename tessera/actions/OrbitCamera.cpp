/*
 * Swings the target camera's eye around a centre by running radius and two angles linearly over
 * time. Initialisation stores degrees and converts the deltas to radians; `startWithTarget` fills
 * NaN values from the camera and converts the start angles, so it must run before `update`.
 */
#include "tessera/actions/OrbitCamera.h"

#include <cfloat>
#include <cmath>

#include "tessera/base/Create.h"
#include "tessera/config/Camera.h"
#include "tessera/scene/Node.h"

namespace tessera {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return makeAutoreleased<OrbitCamera>(&OrbitCamera::initWithDuration, duration, radius, deltaRadius, angleZ,
                                         deltaAngleZ, angleX, deltaAngleX);
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    _radDeltaZ = deltaAngleZ * kRadiansPerDegree;
    _radDeltaX = deltaAngleX * kRadiansPerDegree;
    return true;
}

OrbitCamera* OrbitCamera::clone() {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    // The camera state of the base is not recorded: the orbit turns about the origin.
    ActionInterval::startWithTarget(target);
    if (!target) return;
    float radius, zenith, azimuth;
    // This reads `_target`, not the argument, so the base start has to come first.
    sphericalRadius(&radius, &zenith, &azimuth);
    // The value found replaces the NaN for good: a later start, or a clone made after this one,
    // reuses it and does not ask the camera again.
    if (std::isnan(_radius)) _radius = radius;
    if (std::isnan(_angleZ)) _angleZ = zenith * kDegreesPerRadian;
    if (std::isnan(_angleX)) _angleX = azimuth * kDegreesPerRadian;
    // Converted only now, since the angles may have been NaN until the lines above.
    _radZ = _angleZ * kRadiansPerDegree;
    _radX = _angleX * kRadiansPerDegree;
}

void OrbitCamera::update(float time) {
    if (!_target) return;
    const float r = (_radius + _deltaRadius * time) * Camera::getZEye();
    const float za = _radZ + _radDeltaZ * time;
    const float xa = _radX + _radDeltaX * time;
    // Zenith 0 puts the eye on the z axis. Radius 1, zenith 90 and azimuth 0 degrees put it one
    // `getZEye` along x from the centre.
    const float i = _centerXOrig + r * std::sin(za) * std::cos(xa);
    const float j = _centerYOrig + r * std::sin(za) * std::sin(xa);
    const float k = _centerZOrig + r * std::cos(za);
    _target->getCamera()->setEyeXYZ(i, j, k);
}

// All three results are zero without a target. `asin` covers only -90 to 90 degrees, so a negative
// x is mirrored with pi - asin: x = -1, y = 0 gives an azimuth of pi.
void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    *newRadius = *zenith = *azimuth = 0.0f;
    if (!_target) return;
    float ex, ey, ez, cx, cy, cz;
    Camera* camera = _target->getCamera();
    camera->getEyeXYZ(&ex, &ey, &ez);
    camera->getCenterXYZ(&cx, &cy, &cz);
    const float x = ex - cx;
    const float y = ey - cy;
    const float z = ez - cz;
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    // Avoids dividing by zero. An eye straight above the centre on z has y = 0 as well, so its
    // azimuth becomes 0.
    if (s == 0.0f) s = FLT_EPSILON;
    // With the eye on the centre, z / r is 0 and the zenith comes out as 90 degrees.
    if (r == 0.0f) r = FLT_EPSILON;
    *zenith = std::acos(z / r);
    *azimuth = x < 0.0f ? kPi - std::asin(y / s) : std::asin(y / s);
    *newRadius = r / Camera::getZEye();
}

}  // namespace tessera
