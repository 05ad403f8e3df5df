/*
 * Reuses ScaleTo's init, fields and update, but here _endScaleX and _endScaleY hold factors, not
 * final scales. Only the deltas differ.
 */
#include "tessera/actions/ScaleBy.h"

#include "tessera/base/Create.h"

namespace tessera {

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleBy>(static_cast<bool (ScaleTo::*)(float, float, float)>(&ScaleTo::initWithDuration),
                                     duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    if (!target) return;
    // Must follow ScaleTo::startWithTarget, which reads the start scale and sets deltas meant for
    // absolute scales. Start 2 with factor 3 gives a delta of 4, ending at 6.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

ScaleBy* ScaleBy::clone() { return create(_duration, _endScaleX, _endScaleY); }

ScaleBy* ScaleBy::reverse() { return create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY); }

}  // namespace tessera
