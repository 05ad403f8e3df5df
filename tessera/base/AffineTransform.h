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
    const float columns[16] = {t.a, t.b, 0.0f, 0.0f, t.c, t.d, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, t.tx, t.ty, 0.0f, 1.0f};
    for (int i = 0; i < 16; ++i) m[i] = columns[i];
}

}  // namespace tessera
