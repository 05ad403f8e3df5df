/*
 * Holds an eye, a centre and an up vector and turns them into a look-at matrix when it is needed.
 * The setters store values and mark the camera dirty; locate rebuilds the matrix under that mark,
 * then multiplies it into the current stack.
 */
#include "tessera/config/Camera.h"

#include <cfloat>

#include "tessera/base/MatrixStack.h"

namespace tessera {

Camera::Camera() { init(); }

void Camera::init() { restore(); }

void Camera::restore() {
    _eyeX = _eyeY = 0.0f;
    _eyeZ = getZEye();
    _centerX = _centerY = _centerZ = 0.0f;
    _upX = 0.0f;
    _upY = 1.0f;
    _upZ = 0.0f;
    // With the identity here and the mark cleared, locate leaves the stack's top unchanged until a
    // setter is called.
    kmMat4Identity(&_lookupMatrix);
    _dirty = false;
}

// Tiny but not zero: the default eye must differ from the centre, or looking from one to the other
// would have no direction.
float Camera::getZEye() { return FLT_EPSILON; }

void Camera::setEyeXYZ(float x, float y, float z) {
    _eyeX = x;
    _eyeY = y;
    _eyeZ = z;
    _dirty = true;
}

void Camera::setCenterXYZ(float x, float y, float z) {
    _centerX = x;
    _centerY = y;
    _centerZ = z;
    _dirty = true;
}

void Camera::setUpXYZ(float x, float y, float z) {
    _upX = x;
    _upY = y;
    _upZ = z;
    _dirty = true;
}

void Camera::getEyeXYZ(float* x, float* y, float* z) const {
    *x = _eyeX;
    *y = _eyeY;
    *z = _eyeZ;
}

void Camera::getCenterXYZ(float* x, float* y, float* z) const {
    *x = _centerX;
    *y = _centerY;
    *z = _centerZ;
}

void Camera::getUpXYZ(float* x, float* y, float* z) const {
    *x = _upX;
    *y = _upY;
    *z = _upZ;
}

void Camera::locate() {
    if (_dirty) {
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, _eyeX, _eyeY, _eyeZ);
        kmVec3Fill(&center, _centerX, _centerY, _centerZ);
        kmVec3Fill(&up, _upX, _upY, _upZ);
        kmMat4LookAt(&_lookupMatrix, &eye, &center, &up);
        _dirty = false;
    }
    kmGLMultMatrix(&_lookupMatrix);
}

}  // namespace tessera
