#pragma once
// Moves the eye of the target's camera on a sphere around the camera's centre: radius, zenith
// angle (from the z axis) and azimuth (in the x-y plane) each run linearly by a delta over the
// duration. Angles are in degrees; the radius is in units of Camera::getZEye. A NaN radius or
// angle stands for the camera's own value at start.
#include "tessera/actions/ActionCamera.h"

namespace tessera {

class OrbitCamera : public ActionCamera {
public:
    OrbitCamera() = default;

    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    // Carries the start values filled in from the camera, if it has started.
    OrbitCamera* clone() override;

    // The target camera's eye relative to its centre in spherical form: radius (in units of
    // Camera::getZEye), zenith and azimuth (radians).
    void sphericalRadius(float* newRadius, float* zenith, float* azimuth);

protected:
    float _radius = 0.0f;
    float _deltaRadius = 0.0f;
    float _angleZ = 0.0f;
    float _deltaAngleZ = 0.0f;
    float _angleX = 0.0f;
    float _deltaAngleX = 0.0f;
    float _radZ = 0.0f;
    float _radDeltaZ = 0.0f;
    float _radX = 0.0f;
    float _radDeltaX = 0.0f;
};

}  // namespace tessera
