#pragma once
// Moves the target to a position; the delta is taken anew from the node at every start.
#include "tessera/actions/MoveBy.h"

namespace tessera {

class MoveTo : public MoveBy {
public:
    MoveTo() = default;

    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() override;

protected:
    Point _endPosition;
};

}  // namespace tessera
