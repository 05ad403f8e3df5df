#pragma once
// Puts the target at a position.
#include "tessera/actions/ActionInstant.h"
#include "tessera/base/Point.h"

namespace tessera {

class Place : public ActionInstant {
public:
    Place() = default;

    static Place* create(const Point& position);

    void update(float time) override;
    // The same placement.
    Place* reverse() override;
    Place* clone() override;

    bool initWithPosition(const Point& position);

protected:
    Point _position;
};

}  // namespace tessera
