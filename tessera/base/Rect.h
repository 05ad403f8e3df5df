#pragma once
// An axis-aligned rectangle in points.
#include "tessera/base/Point.h"
#include "tessera/base/Size.h"

namespace tessera {

class Rect {
public:
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    void setRect(float x, float y, float width, float height);
    // Each of x, y, width and height equal within FLT_EPSILON.
    bool equals(const Rect& other) const;

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }

    // Points on the edges are inside.
    bool containsPoint(const Point& point) const;
    // Rectangles that only touch along an edge or at a corner intersect.
    bool intersectsRect(const Rect& other) const;

    static const Rect ZERO;

    Point origin;
    Size size;
};

// "{{x,y},{width,height}}"; the zero rectangle for any other text.
Rect RectFromString(const char* text);

}  // namespace tessera
