/*
 * Builds, multiplies and inverts column-major 4x4 matrices, with no state kept between calls.
 * Multiply and inverse work in local matrices and copy the result out last, so the output may be
 * one of the inputs. The inverse rests on an in-place Gauss-Jordan elimination, and the view
 * matrix is a rotation multiplied by a translation. Inverse and perspective projection return null
 * before they touch the output.
 */
#include "tessera/base/Mat4.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Element (row, column) of a column-major matrix.
float& at(kmMat4* m, int row, int column) {
    return m->mat[row + 4 * column];
}

void swapRows(kmMat4* m, int first, int second) {
    for (int column = 0; column < 4; ++column) {
        std::swap(at(m, first, column), at(m, second, column));
    }
}

void swapColumns(kmMat4* m, int first, int second) {
    for (int row = 0; row < 4; ++row) {
        std::swap(at(m, row, first), at(m, row, second));
    }
}

}  // namespace

kmMat4* kmMat4Identity(kmMat4* out) {
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in) {
    if (out != in) {
        std::memcpy(out->mat, in->mat, sizeof(out->mat));
    }
    return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* m1, const kmMat4* m2) {
    // kmMat4Product requires an output distinct from both inputs, so the product is built here
    // first.
    kmMat4 product;
    kmMat4Product(&product, m1, m2);
    return kmMat4Assign(out, &product);
}

bool kmMat4GaussJordan(kmMat4* a, kmMat4* b) {
    int pivotRow[4] = {0, 0, 0, 0};
    int pivotColumn[4] = {0, 0, 0, 0};
    bool columnUsed[4] = {false, false, false, false};

    for (int pass = 0; pass < 4; ++pass) {
        float largest = 0.0f;
        int row = 0;
        int column = 0;
        for (int r = 0; r < 4; ++r) {
            if (columnUsed[r]) {
                continue;
            }
            for (int c = 0; c < 4; ++c) {
                // With >= even an all-zero remainder selects an unused cell, whose zero pivot then
                // reports the matrix as singular.
                if (!columnUsed[c] && std::fabs(at(a, r, c)) >= largest) {
                    largest = std::fabs(at(a, r, c));
                    row = r;
                    column = c;
                }
            }
        }
        // The row swap below brings the pivot onto the diagonal, so this one flag marks both the
        // row and the column of that index as done.
        columnUsed[column] = true;

        if (row != column) {
            swapRows(a, row, column);
            swapRows(b, row, column);
        }
        pivotRow[pass] = row;
        pivotColumn[pass] = column;

        const float pivot = at(a, column, column);
        // On this return a and b are left partly reduced, so callers that need the input must pass
        // copies.
        if (pivot == 0.0f) {
            return false;
        }
        const float inverse = 1.0f / pivot;
        // Replacing the pivot by 1 before scaling lets the inverse grow in the same storage: a
        // pivot of 4 leaves 0.25 here. The zero stored in each other row below serves the same
        // purpose.
        at(a, column, column) = 1.0f;
        for (int c = 0; c < 4; ++c) {
            at(a, column, c) *= inverse;
            at(b, column, c) *= inverse;
        }

        for (int r = 0; r < 4; ++r) {
            if (r == column) {
                continue;
            }
            const float factor = at(a, r, column);
            at(a, r, column) = 0.0f;
            for (int c = 0; c < 4; ++c) {
                at(a, r, c) -= at(a, column, c) * factor;
                at(b, r, c) -= at(b, column, c) * factor;
            }
        }
    }

    // Row swaps made on the way in become column swaps of the inverse, undone last to first.
    // Another order would mix up columns when swaps overlap.
    for (int pass = 3; pass >= 0; --pass) {
        if (pivotRow[pass] != pivotColumn[pass]) {
            swapColumns(a, pivotRow[pass], pivotColumn[pass]);
        }
    }
    return true;
}

kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m) {
    kmMat4 work;
    kmMat4 carried;
    kmMat4Assign(&work, m);
    // The elimination needs a second matrix to carry along; the result is taken from work, which
    // is inverted in place.
    kmMat4Identity(&carried);
    if (!kmMat4GaussJordan(&work, &carried)) {
        return nullptr;
    }
    return kmMat4Assign(out, &work);
}

kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z) {
    kmMat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovY, float aspect, float zNear, float zFar) {
    const float r = kmDegreesToRadians(fovY * 0.5f);
    const float deltaZ = zFar - zNear;
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) {
        return nullptr;
    }
    const float cotangent = std::cos(r) / s;
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = cotangent / aspect;
    out->mat[5] = cotangent;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    // This makes w equal to -z. With zNear 1 and zFar 3, elements 10 and 14 are -2 and -3, so z =
    // -1 maps to depth -1 and z = -3 to 3 / 3 = 1.
    out->mat[11] = -1.0f;
    out->mat[14] = -2.0f * zNear * zFar / deltaZ;
    out->mat[15] = 0.0f;
    return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal) {
    std::memset(out->mat, 0, sizeof(out->mat));
    // Each range is a divisor, so the two bounds of a pair must differ. With left 0 and right 480,
    // x = 0 maps to -1 and x = 480 to 1.
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (farVal - nearVal);
    out->mat[12] = -(right + left) / (right - left);
    out->mat[13] = -(top + bottom) / (top - bottom);
    out->mat[14] = -(farVal + nearVal) / (farVal - nearVal);
    out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up) {
    kmVec3 f;
    kmVec3Subtract(&f, center, eye);
    kmVec3Normalize(&f, &f);
    kmVec3 upUnit;
    kmVec3Normalize(&upUnit, up);
    kmVec3 s;
    kmVec3Cross(&s, &f, &upUnit);
    kmVec3Normalize(&s, &s);
    kmVec3 u;
    // s and f are perpendicular unit vectors here, so u already has unit length.
    kmVec3Cross(&u, &s, &f);

    kmMat4Identity(out);
    out->mat[0] = s.x;
    out->mat[4] = s.y;
    out->mat[8] = s.z;
    out->mat[1] = u.x;
    out->mat[5] = u.y;
    out->mat[9] = u.z;
    out->mat[2] = -f.x;
    out->mat[6] = -f.y;
    out->mat[10] = -f.z;

    kmMat4 translation;
    kmMat4Translation(&translation, -eye->x, -eye->y, -eye->z);
    // The translation is the right-hand factor, so the eye moves to the origin before the axes are
    // rotated.
    return kmMat4Multiply(out, out, &translation);
}
