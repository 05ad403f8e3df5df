#pragma once
// A reference-counted, clonable list of points: the control points the spline actions share.
// Points are copied in and out.
#include <vector>

#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"
#include "tessera/base/Point.h"

namespace tessera {

class PointArray : public Object, public Clonable {
public:
    PointArray() = default;

    // An empty array; the capacity is only a hint.
    static PointArray* create(unsigned int capacity);

    void appendPoint(const Point& point);
    // Before `index` (0 puts it first); an index past the count is ignored.
    void insertPoint(const Point& point, unsigned int index);
    // The point at `index` clamped into the array (a negative index gives the first point, one
    // past the end the last); (0, 0) for an empty array.
    Point getPointAt(int index) const;
    // An index outside the array is ignored.
    void replacePoint(const Point& point, unsigned int index);
    void removePointAt(unsigned int index);
    void setPoints(std::vector<Point> points);
    unsigned int count() const { return static_cast<unsigned int>(_points.size()); }
    const std::vector<Point>& getPoints() const { return _points; }

    // A new array with the points in reverse order.
    PointArray* reversedCopy() const;
    PointArray* clone() override;

private:
    std::vector<Point> _points;
};

}  // namespace tessera
