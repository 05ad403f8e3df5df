/*
 * Moves a node along a curve through a list of control points, giving each segment an equal share
 * of the time. startWithTarget must run before update, since it sets the segment length and the
 * position that later movement is measured from. Each update picks a segment, evaluates it, adds
 * what others have moved the node by, and hands the result to the virtual updatePosition.
 */
#include "tessera/actions/CardinalSplineTo.h"

#include "tessera/actions/PointArray.h"
#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

// The four weights sum to 1. At lt 0 only p1 counts and at lt 1 only p2, so neighbouring segments
// meet; a tension of 1 makes s zero and the segment straight.
Point cardinalSplinePoint(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float tension,
                          float lt) {
    const float t2 = lt * lt;
    const float t3 = t2 * lt;
    const float s = (1.0f - tension) / 2.0f;
    const float b1 = s * ((-t3 + (2.0f * t2)) - lt);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + lt) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return Point(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

CardinalSplineTo::CardinalSplineTo() = default;

CardinalSplineTo::~CardinalSplineTo() = default;

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    return makeAutoreleased<CardinalSplineTo>(&CardinalSplineTo::initWithDuration, duration, points, tension);
}

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _points = points;
    _tension = tension;
    return true;
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned int segments = (_points ? _points->count() : 0u) - 1u;
    // Five points give 0.25. With fewer than two points the value is meaningless, but update
    // returns before using it.
    _deltaT = 1.0f / static_cast<float>(segments);
    if (target) _previousPosition = target->getPosition();
    _accumulatedDiff = Point();
}

void CardinalSplineTo::update(float time) {
    const int count = _points ? static_cast<int>(_points->count()) : 0;
    if (!_target || count < 2) return;
    int p;
    float lt;
    if (time == 1.0f) {
        p = count - 1;
        lt = 1.0f;
    } else {
        // Eases can hand times outside 0..1; the segment is held inside the array.
        const float q = time / _deltaT;
        // With five points, time 0.6 gives q 2.4, so segment 2 at lt 0.4. Time 1.3 gives q 5.2,
        // held to segment 4 with lt 1.2, so the curve runs on past its end.
        p = q >= static_cast<float>(count) ? count - 1 : (q > 0.0f ? static_cast<int>(q) : 0);
        lt = (time - _deltaT * static_cast<float>(p)) / _deltaT;
    }
    // The indices asked for run from -1 to count + 1, so this relies on getPointAt answering
    // outside the array.
    Point position = cardinalSplinePoint(_points->getPointAt(p - 1), _points->getPointAt(p),
                                         _points->getPointAt(p + 1), _points->getPointAt(p + 2), _tension, lt);
    // Must be read before updatePosition overwrites _previousPosition. If something else shifts
    // the node by 5, that 5 stays in the sum and is added to every later position.
    const Point diff = _target->getPosition() - _previousPosition;
    if (diff.x != 0.0f || diff.y != 0.0f) _accumulatedDiff = _accumulatedDiff + diff;
    updatePosition(position + _accumulatedDiff);
}

void CardinalSplineTo::updatePosition(const Point& newPosition) {
    // Scripts may call it on a spline that has not started: there is no node to move then.
    if (!_target) return;
    _target->setPosition(newPosition);
    _previousPosition = newPosition;
}

CardinalSplineTo* CardinalSplineTo::clone() {
    return create(_duration, _points ? _points->clone() : nullptr, _tension);
}

CardinalSplineTo* CardinalSplineTo::reverse() {
    return create(_duration, _points ? _points->reversedCopy() : nullptr, _tension);
}

}  // namespace tessera
