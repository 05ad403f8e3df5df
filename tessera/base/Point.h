#pragma once
// A position in points.

namespace tessera {

class Point {
public:
    constexpr Point() : x(0.0f), y(0.0f) {}
    constexpr Point(float xValue, float yValue) : x(xValue), y(yValue) {}

    Point operator+(const Point& other) const { return Point(x + other.x, y + other.y); }
    Point operator-(const Point& other) const { return Point(x - other.x, y - other.y); }
    Point operator-() const { return Point(-x, -y); }
    Point operator*(float factor) const { return Point(x * factor, y * factor); }
    // No test for a zero divisor.
    Point operator/(float divisor) const { return Point(x / divisor, y / divisor); }
    // Exact equality of both coordinates.
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }

    // Both coordinates equal within FLT_EPSILON (strictly below it).
    bool equals(const Point& other) const;
    float getLength() const;
    // This point divided by its length; (1, 0) for a point of length 0.
    Point normalize() const;
    // Rotated about `pivot` by `angle` radians.
    Point rotateByAngle(const Point& pivot, float angle) const;

    // Whether line AB crosses line CD. S and T receive the parameters of the crossing on AB and
    // CD (0 to 1 within the segments); for parallel lines they keep the unscaled numerators and the
    // result tells whether the lines lie on one another. Not written when A == B or C == D.
    static bool isLineIntersect(const Point& A, const Point& B, const Point& C, const Point& D,
                                float* S, float* T);

    static const Point ZERO;

    float x;
    float y;
};

// "{x,y}"; the zero point when the text is not a brace pair of two pieces.
Point PointFromString(const char* text);

}  // namespace tessera
