/*
 * Implements 2D affine arithmetic on plain values: each function returns a new transform, point or
 * rectangle and leaves its inputs alone. Points are treated as row vectors, so Concat reads left
 * to right. Translate and Rotate put their step before the given transform, which means that the
 * step is itself scaled and turned by it.
 */
#include "tessera/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace tessera {

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}

AffineTransform AffineTransformMakeIdentity() {
    return AffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

Point PointApplyAffineTransform(const Point& point, const AffineTransform& t) {
    // Products and sums are done in double and narrowed once at the end, so rounding to float
    // happens only in the result.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return Point(static_cast<float>(x), static_cast<float>(y));
}

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    // All four corners are needed because a rotation can make any of them the extreme one. With a
    // = 0, b = 1, c = -1, d = 0, the rectangle (0, 0, 2, 1) becomes (-1, 0, 1, 2).
    const Point corners[4] = {
        PointApplyAffineTransform(Point(rect.getMinX(), rect.getMinY()), t),
        PointApplyAffineTransform(Point(rect.getMaxX(), rect.getMinY()), t),
        PointApplyAffineTransform(Point(rect.getMinX(), rect.getMaxY()), t),
        PointApplyAffineTransform(Point(rect.getMaxX(), rect.getMaxY()), t),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    // The offset passes through the matrix first: with a = d = 2 and no translation, moving by (3,
    // 0) gives tx = 6.
    return AffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty,
                               t.ty + t.b * tx + t.d * ty);
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    // The angle is in radians. The translation stays as it is, because the turn is about the
    // transform's own origin.
    return AffineTransformMake(t.a * cosine + t.c * sine, t.b * cosine + t.d * sine,
                               t.c * cosine - t.a * sine, t.d * cosine - t.b * sine, t.tx, t.ty);
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    // Order matters: moving by (1, 0) and then scaling by 2 gives tx = 2, while scaling first and
    // then moving gives tx = 1.
    return AffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                               t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                               t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                               t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    // k is one over the determinant, which must not be zero. For a = d = 2, b = c = 0, tx = 6, k
    // is 0.25 and the inverse has a = 0.5 and tx = -3, so 8 maps back to 1.
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return AffineTransformMake(k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx),
                               k * (t.b * t.tx - t.a * t.ty));
}

}  // namespace tessera
