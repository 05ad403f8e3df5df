#pragma once
// Widening a polyline into the two rows of vertices of a triangle strip.
#include "tessera/base/Point.h"

namespace tessera {

// Writes the vertex pair of points offset .. offset + count - 1 (vertices[2i] and vertices[2i + 1],
// `stroke` apart) and untwists the pairs from offset - 1 on. `points` holds at least
// offset + count entries and `vertices` twice that.
void line_to_polygon_vertices(const Point* points, float stroke, Point* vertices, unsigned int offset,
                              unsigned int count);

// Whether line AB crosses line CD; *T receives the crossing's position along AB (0 at A, 1 at B).
bool vertex_line_intersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx,
                           float Dy, float* T);

}  // namespace tessera
