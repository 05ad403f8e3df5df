/*
 * Keeps a finger's points in view coordinates and converts them through the director at each
 * request.
 */
#include "tessera/input/Touch.h"

#include "tessera/director/Director.h"

namespace tessera {

Point Touch::getLocation() const { return Director::getInstance()->convertToGL(_point); }

Point Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(_prevPoint); }

Point Touch::getStartLocation() const { return Director::getInstance()->convertToGL(_startPoint); }

Point Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    // Saved before _point is overwritten: after (10, 20) and then (13, 24), the previous and start
    // points are both (10, 20).
    _prevPoint = _point;
    _point.x = x;
    _point.y = y;
    if (!_startPointCaptured) {
        _startPoint = _point;
        _startPointCaptured = true;
    }
}

}  // namespace tessera
