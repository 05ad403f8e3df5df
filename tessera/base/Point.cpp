/*
 * Vector geometry on points, plus reading a point from text. The functions leave their operands
 * unchanged; only the line test writes through pointers.
 */
#include "tessera/base/Point.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tessera/base/BracePair.h"

namespace tessera {

const Point Point::ZERO(0.0f, 0.0f);

// The tolerance is absolute: from magnitude 1 up, neighbouring floats are at least FLT_EPSILON
// apart, so there only identical values pass.
bool Point::equals(const Point& other) const {
    return std::fabs(x - other.x) < FLT_EPSILON && std::fabs(y - other.y) < FLT_EPSILON;
}

float Point::getLength() const {
    return std::sqrt(x * x + y * y);
}

Point Point::normalize() const {
    const float length = getLength();
    // operator/ does not test its divisor, so length 0 has to be caught here.
    if (length == 0.0f) {
        return Point(1.0f, 0.0f);
    }
    return *this / length;
}

Point Point::rotateByAngle(const Point& pivot, float angle) const {
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Point(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c);
}

// True means the infinite lines meet; for segments the caller must also check that S and T lie in
// 0 to 1. A(0,0) B(2,0) C(1,-1) D(1,1) gives denominator 4 and numerators 2 and 2, so S = T = 0.5.
bool Point::isLineIntersect(const Point& A, const Point& B, const Point& C, const Point& D, float* S,
                            float* T) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) {
        return false;
    }
    const float denominator = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    *S = (D.x - C.x) * (A.y - C.y) - (D.y - C.y) * (A.x - C.x);
    *T = (B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x);
    if (denominator == 0.0f) {
        return *S == 0.0f || *T == 0.0f;
    }
    *S = *S / denominator;
    *T = *T / denominator;
    return true;
}

Point PointFromString(const char* text) {
    std::string first;
    std::string second;
    if (text == nullptr || !split_brace_pair(text, &first, &second)) {
        return Point::ZERO;
    }
    return Point(static_cast<float>(std::atof(first.c_str())),
                 static_cast<float>(std::atof(second.c_str())));
}

}  // namespace tessera
