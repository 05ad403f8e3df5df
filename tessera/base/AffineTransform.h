#pragma once
// The 2D affine matrix mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"

namespace tessera {

struct AffineTransform {
    float a, b, c, d;
    float tx, ty;
};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
AffineTransform AffineTransformMakeIdentity();
Point PointApplyAffineTransform(const Point& point, const AffineTransform& t);
// The bounding box of the four transformed corners.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);
// The translation is applied in the transform's own space, before t.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle);
// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// A singular transform is not detected.
AffineTransform AffineTransformInvert(const AffineTransform& t);
// The 4x4 GL matrix, column-major (inline: every node's visit makes one).
inline void AffineTransformToGL(const AffineTransform& t, float* m) {
    // Column by column: (a, b), (c, d), the z axis, (tx, ty) as translation.
    m[0] = t.a, m[1] = t.b, m[2] = 0.0f, m[3] = 0.0f;
    m[4] = t.c, m[5] = t.d, m[6] = 0.0f, m[7] = 0.0f;
    m[8] = 0.0f, m[9] = 0.0f, m[10] = 1.0f, m[11] = 0.0f;
    m[12] = t.tx, m[13] = t.ty, m[14] = 0.0f, m[15] = 1.0f;
}

}  // namespace tessera
