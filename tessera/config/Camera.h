#pragma once
// A node's look-at camera (eye, centre, up), applied to the current matrix stack.
#include "tessera/base/Mat4.h"
#include "tessera/base/Object.h"

namespace tessera {

class Camera : public Object {
public:
    Camera();

    void init();
    void restore();
    static float getZEye();

    void setEyeXYZ(float x, float y, float z);
    void setCenterXYZ(float x, float y, float z);
    void setUpXYZ(float x, float y, float z);
    void getEyeXYZ(float* x, float* y, float* z) const;
    void getCenterXYZ(float* x, float* y, float* z) const;
    void getUpXYZ(float* x, float* y, float* z) const;

    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

    // Rebuilds the look-at matrix when moved, then multiplies the current stack's top by it.
    void locate();
    const kmMat4& getLookupMatrix() const { return _lookupMatrix; }

private:
    float _eyeX, _eyeY, _eyeZ;
    float _centerX, _centerY, _centerZ;
    float _upX, _upY, _upZ;
    bool _dirty;
    kmMat4 _lookupMatrix;
};

}  // namespace tessera
