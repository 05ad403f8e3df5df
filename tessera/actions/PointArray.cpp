/*
 * Wraps a vector of points with index checks, so a bad index is ignored or clamped and does not
 * reach the vector. Copies, reversed or not, own their points, and changing one leaves the other
 * as it was.
 */
#include "tessera/actions/PointArray.h"

#include <algorithm>
#include <utility>

#include "tessera/base/Create.h"

namespace tessera {

PointArray* PointArray::create(unsigned int capacity) {
    auto* array = newAutoreleased<PointArray>();
    array->_points.reserve(capacity);
    return array;
}

void PointArray::appendPoint(const Point& point) { _points.push_back(point); }

void PointArray::insertPoint(const Point& point, unsigned int index) {
    // An index equal to the count passes and appends.
    if (index > _points.size()) return;
    _points.insert(_points.begin() + index, point);
}

Point PointArray::getPointAt(int index) const {
    // Must come before the clamp: with no points `last` would be -1, and `std::clamp` requires the
    // low bound not to exceed the high one.
    if (_points.empty()) return Point();
    const int last = static_cast<int>(_points.size()) - 1;
    return _points[static_cast<size_t>(std::clamp(index, 0, last))];
}

void PointArray::replacePoint(const Point& point, unsigned int index) {
    if (index < _points.size()) _points[index] = point;
}

void PointArray::removePointAt(unsigned int index) {
    if (index < _points.size()) _points.erase(_points.begin() + index);
}

// Replaces the whole list; a caller that moves its vector in avoids a copy.
void PointArray::setPoints(std::vector<Point> points) { _points = std::move(points); }

PointArray* PointArray::reversedCopy() const {
    auto* copy = newAutoreleased<PointArray>();
    copy->_points.assign(_points.rbegin(), _points.rend());
    return copy;
}

PointArray* PointArray::clone() {
    auto* copy = newAutoreleased<PointArray>();
    copy->_points = _points;
    return copy;
}

}  // namespace tessera
