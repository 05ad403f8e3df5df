/*
 * Converts an absolute curve into the relative one that BezierBy's update follows, leaving the
 * absolute points untouched for clones and later starts.
 */
#include "tessera/actions/BezierTo.h"

#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"

namespace tessera {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return makeAutoreleased<BezierTo>(&BezierTo::initWithDuration, duration, config);
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _toConfig = config;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    if (!target) return;
    // Needs the `_startPosition` that the base start has just stored: an end x of 100 from a start
    // x of 30 becomes 70.
    _config.controlPoint1 = _toConfig.controlPoint1 - _startPosition;
    _config.controlPoint2 = _toConfig.controlPoint2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

BezierTo* BezierTo::clone() { return create(_duration, _toConfig); }

BezierTo* BezierTo::reverse() { return nullptr; }

}  // namespace tessera
