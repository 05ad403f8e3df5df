/*
 * Fills four-component vectors and multiplies them by a 4x4 matrix.
 */
#include "tessera/base/Vec4.h"

#include "tessera/base/Mat4.h"

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w) {
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m) {
    const float* e = m->mat;
    const kmVec4 in = *v;  // out may be v
    // Each row takes every fourth element; e[12] to e[14] are scaled by w, so a w of 0 leaves the
    // translation out.
    out->x = in.x * e[0] + in.y * e[4] + in.z * e[8] + in.w * e[12];
    out->y = in.x * e[1] + in.y * e[5] + in.z * e[9] + in.w * e[13];
    out->z = in.x * e[2] + in.y * e[6] + in.z * e[10] + in.w * e[14];
    out->w = in.x * e[3] + in.y * e[7] + in.z * e[11] + in.w * e[15];
    return out;
}
