#pragma once
// Four-component float vectors.

struct kmMat4;

struct kmVec4 {
    float x, y, z, w;
};

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w);
// m applied to v (m is column-major).
kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m);
