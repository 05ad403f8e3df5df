#pragma once
// Moves the target by a delta. Position actions add up: each moves the node by its own increment
// since its previous update, so other moves made meanwhile stay in effect.
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Point.h"

namespace tessera {

class MoveBy : public ActionInterval {
public:
    MoveBy() = default;

    static MoveBy* create(float duration, const Point& deltaPosition);
    bool initWithDuration(float duration, const Point& deltaPosition);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveBy* clone() override;
    // A move by the opposite delta (for a MoveTo, the delta of its last start).
    MoveBy* reverse() override;

protected:
    Point _positionDelta;
    Point _startPosition;
    Point _previousPosition;
};

}  // namespace tessera
