#pragma once
// 4x4 float matrices, column-major: element (row r, column c) is at index r + 4c, so the
// translation of an affine matrix is at 12, 13, 14. Every operation writes its first argument and
// returns it, or returns null (out untouched) where noted.
#include "tessera/base/Vec3.h"

struct kmMat4 {
    float mat[16];
};

// The fixed degrees-to-radians factor of the engine's projections (not the exact pi/180).
inline constexpr float kmPIOver180 = 0.017453f;

inline float kmSquare(float x) { return x * x; }
inline float kmDegreesToRadians(float degrees) { return degrees * kmPIOver180; }

kmMat4* kmMat4Identity(kmMat4* out);
kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in);
// out = m1 x m2; out may be m1 or m2.
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* m1, const kmMat4* m2);
// out = m1 x m2 where out is neither m1 nor m2; inline for the per-node transform.
inline void kmMat4Product(kmMat4* __restrict out, const kmMat4* m1, const kmMat4* m2) {
    // Column by column: column c of the product is m1 applied to column c of m2.
    const float* a = m1->mat;
    const float* b = m2->mat;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            out->mat[r + 4 * c] = a[r] * b[4 * c] + a[r + 4] * b[4 * c + 1] + a[r + 8] * b[4 * c + 2] +
                                  a[r + 12] * b[4 * c + 3];
        }
    }
}
// Null for a singular matrix.
kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m);
kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z);
// fovY in degrees; null for a zero depth range, field of view or aspect.
kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovY, float aspect, float zNear, float zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up);

// Gauss-Jordan elimination with full pivoting: a is inverted in place, b carried along.
// False when a is singular.
bool kmMat4GaussJordan(kmMat4* a, kmMat4* b);
