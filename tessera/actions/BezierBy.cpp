/*
 * Evaluates a cubic Bezier curve as an offset from the position the target had at start, and hands
 * that offset to moveStacked together with the start and previous positions.
 */
#include "tessera/actions/BezierBy.h"

#include <cmath>

#include "tessera/actions/StackedPosition.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

// The cubic Bezier of a, b, c, d at t.
float bezierAt(float a, float b, float c, float d, float t) {
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return std::pow(1.0f - t, 3.0f) * a + 3.0f * t * std::pow(1.0f - t, 2.0f) * b +
           3.0f * std::pow(t, 2.0f) * (1.0f - t) * c + std::pow(t, 3.0f) * d;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return makeAutoreleased<BezierBy>(&BezierBy::initWithDuration, duration, config);
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Both positions begin equal, so no movement by others is assumed before the first update.
    _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float time) {
    if (!_target) return;
    // The curve's first point is 0 because the other three are relative to the start, so time 0
    // gives no offset.
    const float x = bezierAt(0.0f, _config.controlPoint1.x, _config.controlPoint2.x, _config.endPosition.x, time);
    const float y = bezierAt(0.0f, _config.controlPoint1.y, _config.controlPoint2.y, _config.endPosition.y, time);
    moveStacked(_target, _startPosition, _previousPosition, Point(x, y));
}

BezierBy* BezierBy::clone() { return create(_duration, _config); }

BezierBy* BezierBy::reverse() {
    BezierConfig reversed;
    // The old end becomes the new origin, so the control points swap places and are measured from
    // it. An end of (10, 0) with control points (2, 5) and (8, 5) gives (-10, 0), (-2, 5) and (-8,
    // 5).
    reversed.endPosition = -_config.endPosition;
    reversed.controlPoint1 = _config.controlPoint2 - _config.endPosition;
    reversed.controlPoint2 = _config.controlPoint1 - _config.endPosition;
    return create(_duration, reversed);
}

}  // namespace tessera
