/*
 * Does the longer rectangle and matrix arithmetic; transforms multiply as row vectors, so in a
 * concat the left operand acts on the point first.
 */
#include "os/ui/Geometry.h"

#include <algorithm>

namespace os::ui {

Rect Rect::intersection(const Rect& o) const {
  double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
  double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
  // Rectangles that merely touch count as apart: 0 to 10 and 10 to 20 give x1 = x0, hence the zero
  // Rect.
  if (x1 <= x0 || y1 <= y0) return Rect();
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Transform Transform::rotation(double radians) {
  double s = std::sin(radians), c = std::cos(radians);
  // Right angles come out exact, so rotated frames keep whole-point edges.
  auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : std::fabs(std::fabs(v) - 1) < 1e-12 ? std::copysign(1.0, v) : v; };
  s = snap(s);
  c = snap(c);
  return {c, s, -s, c, 0, 0};
}

Transform Transform::concat(const Transform& t) const {
  return {a * t.a + b * t.c,           a * t.b + b * t.d,           c * t.a + d * t.c,
          c * t.b + d * t.d,           tx * t.a + ty * t.c + t.tx,  tx * t.b + ty * t.d + t.ty};
}

Transform Transform::inverted() const {
  double det = a * d - b * c;
  // A singular transform, such as a zero scale, has no inverse and comes back unchanged.
  if (det == 0) return *this;
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect Transform::apply(const Rect& r) const {
  // All four corners are needed since a rotation can make any of them extreme: a 10 by 20
  // rectangle at the origin turned by 90 degrees spans x -20 to 0, y 0 to 10.
  Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Point& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace os::ui
