#pragma once
// Three-component float vectors.

struct kmMat4;

struct kmVec3 {
    float x, y, z;
};

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z);
// Nothing when out is in.
kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in);
float kmVec3Length(const kmVec3* v);
// A zero vector gives non-finite components.
kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* in);
// a x b.
kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b);
// a - b.
kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b);
// m applied to (v, 1), divided by the resulting w.
kmVec3* kmVec3TransformPoint(kmVec3* out, const kmVec3* v, const kmMat4* m);
