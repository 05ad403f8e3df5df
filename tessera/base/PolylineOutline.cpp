/*
 * Turns a polyline into triangle-strip vertices in two passes. The first gives each point in the
 * range an offset of half the stroke, chosen by how sharply the line bends there, and stores the
 * point plus and minus it. The second walks the pairs in order and swaps those that would twist
 * the strip, using the line test at the end. A range may continue earlier output, whose last pair
 * then serves as the reference.
 */
#include "tessera/base/PolylineOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tessera {

namespace {

// Below this turn the outline is mitred along the perpendicular of the bisector, below the second
// along the bisector itself; above it the run counts as straight.
const float kSharpTurn = static_cast<float>(70.0 * std::numbers::pi / 180.0);
// Angles lie between the directions to the two neighbours: 180 degrees is a straight run, 0
// doubles back.
const float kModerateTurn = static_cast<float>(170.0 * std::numbers::pi / 180.0);

Point normalised(const Point& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f) {
        return Point(1.0f, 0.0f);
    }
    return Point(v.x / length, v.y / length);
}

Point perpendicular(const Point& v) {
    return Point(-v.y, v.x);
}

Point midpoint(const Point& u, const Point& v) {
    return Point((u.x + v.x) / 2.0f, (u.y + v.y) / 2.0f);
}

}  // namespace

void line_to_polygon_vertices(const Point* points, float stroke, Point* vertices, unsigned int offset,
                              unsigned int count) {
    const unsigned int n = offset + count;
    if (n < 2) {
        return;
    }
    for (unsigned int i = offset; i < n; ++i) {
        const Point p = points[i];
        Point w;
        // The ends have one neighbour, so they take the perpendicular of their only segment. A
        // former end point keeps that pair when points are added later, unless the new range
        // includes it.
        if (i == 0) {
            w = perpendicular(normalised(p - points[1]));
        } else if (i == n - 1) {
            w = perpendicular(normalised(points[i - 1] - p));
        } else {
            const Point u = normalised(points[i + 1] - p);
            const Point v = normalised(points[i - 1] - p);
            // Rounding can push the product of two unit vectors just past +-1.
            const float angle = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0f, 1.0f));
            if (angle < kSharpTurn) {
                w = perpendicular(normalised(midpoint(u, v)));
            } else if (angle < kModerateTurn) {
                // At a right angle with u = (0,1) and v = (-1,0), w becomes about (-0.71, 0.71),
                // along the diagonal of the corner.
                w = normalised(midpoint(u, v));
            } else {
                // On a nearly straight run u and v almost cancel, so their midpoint gives no
                // reliable direction; the chord between the neighbours does.
                w = perpendicular(normalised(points[i + 1] - points[i - 1]));
            }
        }
        w = w * (stroke / 2.0f);
        vertices[2 * i] = p + w;
        vertices[2 * i + 1] = p - w;
    }

    // Steps back one pair so that the first new pair is compared with the last one already
    // written.
    const unsigned int start = offset > 0 ? offset - 1 : 0;
    if (start >= n - 1) {
        return;
    }
    // Pair j is compared with pair j - 1 after any swap of that one, so the order must be
    // ascending.
    for (unsigned int j = start + 1; j < n; ++j) {
        const Point p1 = vertices[2 * j - 2];
        const Point p2 = vertices[2 * j - 1];
        const Point p3 = vertices[2 * j];
        const Point p4 = vertices[2 * j + 1];
        float t = 0.0f;
        // p1-p4 and p2-p3 are the diagonals of the quad between two pairs; in an untwisted strip
        // they cross inside it.
        const bool crosses = vertex_line_intersect(p1.x, p1.y, p4.x, p4.y, p2.x, p2.y, p3.x, p3.y, &t);
        if (!crosses || t < 0.0f || t > 1.0f) {
            std::swap(vertices[2 * j], vertices[2 * j + 1]);
        }
    }
}

bool vertex_line_intersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx,
                           float Dy, float* T) {
    if ((Ax == Bx && Ay == By) || (Cx == Dx && Cy == Dy)) {
        return false;
    }
    Bx -= Ax;
    By -= Ay;
    Cx -= Ax;
    Cy -= Ay;
    Dx -= Ax;
    Dy -= Ay;

    const float distance = std::sqrt(Bx * Bx + By * By);
    const float cosine = Bx / distance;
    const float sine = By / distance;

    // Held in a temporary because the next line still needs the unrotated Cx.
    float rotated = Cx * cosine + Cy * sine;
    Cy = Cy * cosine - Cx * sine;
    Cx = rotated;
    rotated = Dx * cosine + Dy * sine;
    Dy = Dy * cosine - Dx * sine;
    Dx = rotated;

    if (Cy == Dy) {
        return false;
    }
    // With A at the origin and B on the positive x axis, this is the x at which line CD meets y =
    // 0. For A(0,0) B(4,0) C(1,-1) D(1,1) it is 1, so T = 0.25.
    const float position = Dx + (Cx - Dx) * Dy / (Dy - Cy);
    *T = position / distance;
    return true;
}

}  // namespace tessera
