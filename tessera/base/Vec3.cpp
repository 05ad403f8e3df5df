/*
 * Does three-component vector arithmetic, writing to the caller's output and returning that
 * pointer so calls can be nested. Components are computed before kmVec3Fill stores them, so the
 * output may also be an input.
 */
#include "tessera/base/Vec3.h"

#include <cmath>

#include "tessera/base/Mat4.h"
#include "tessera/base/Vec4.h"

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z) {
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in) {
    if (out != in) {
        *out = *in;
    }
    return out;
}

float kmVec3Length(const kmVec3* v) {
    return std::sqrt(kmSquare(v->x) + kmSquare(v->y) + kmSquare(v->z));
}

kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* in) {
    // (3, 0, 4) has length 5, so the scale is 0.2 and the result (0.6, 0, 0.8).
    const float scale = 1.0f / kmVec3Length(in);
    return kmVec3Fill(out, in->x * scale, in->y * scale, in->z * scale);
}

kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b) {
    // The order of a and b sets the sign: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1), and swapping them
    // gives (0, 0, -1).
    return kmVec3Fill(out, a->y * b->z - b->y * a->z, b->x * a->z - b->z * a->x,
                      a->x * b->y - b->x * a->y);
}

kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b) {
    return kmVec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

kmVec3* kmVec3TransformPoint(kmVec3* out, const kmVec3* v, const kmMat4* m) {
    kmVec4 point;
    // A w of 1 lets the matrix's translation take effect.
    kmVec4Fill(&point, v->x, v->y, v->z, 1.0f);
    kmVec4 transformed;
    kmVec4Transform(&transformed, &point, m);
    return kmVec3Fill(out, transformed.x / transformed.w, transformed.y / transformed.w,
                      transformed.z / transformed.w);
}
