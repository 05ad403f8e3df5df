/*
 * Runs the inherited spline in coordinates relative to where the node stood when the action
 * started. The base update computes each relative point and passes it to the updatePosition
 * override, which adds the recorded start position. Copies and reversed actions get point arrays
 * of their own.
 */
#include "tessera/actions/CardinalSplineBy.h"

#include "tessera/actions/PointArray.h"
#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    return makeAutoreleased<CardinalSplineBy>(&CardinalSplineTo::initWithDuration, duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    if (target) _startPosition = target->getPosition();
}

void CardinalSplineBy::updatePosition(const Point& newPosition) {
    if (!_target) return;
    const Point position = newPosition + _startPosition;
    _target->setPosition(position);
    // Stores the absolute position, because the base update subtracts it from the node's position
    // to find movement made by others.
    _previousPosition = position;
}

CardinalSplineBy* CardinalSplineBy::clone() {
    return create(_duration, _points ? _points->clone() : nullptr, _tension);
}

CardinalSplineBy* CardinalSplineBy::reverse() { return create(_duration, reversedRelativePoints(_points), _tension); }

// For x values 0, 10, 30 the steps are 0, 10, 20. Reversed they are 20, 10, 0; moving the last to
// the front, then negating and summing, gives 0, -20, -30: the way back as seen from the end.
PointArray* CardinalSplineBy::reversedRelativePoints(PointArray* points) {
    if (!points || points->count() == 0) return PointArray::create(0);
    const unsigned int count = points->count();

    // Absolute points to the steps between them (the first point stays).
    PointArray* copy = points->clone();
    Point p = copy->getPointAt(0);
    for (unsigned int i = 1; i < count; ++i) {
        const Point current = copy->getPointAt(static_cast<int>(i));
        copy->replacePoint(current - p, i);
        p = current;
    }

    // The steps in reverse order, walked backwards from the mirrored last step.
    PointArray* reversed = copy->reversedCopy();
    p = reversed->getPointAt(static_cast<int>(count) - 1);
    reversed->removePointAt(count - 1);
    p = -p;
    reversed->insertPoint(p, 0);
    for (unsigned int i = 1; i < count; ++i) {
        const Point current = -reversed->getPointAt(static_cast<int>(i));
        p = current + p;
        reversed->replacePoint(p, i);
    }
    return reversed;
}

}  // namespace tessera
