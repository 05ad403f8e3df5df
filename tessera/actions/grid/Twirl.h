#pragma once
// Turns the picture around a point, vertices further from the grid's middle by larger angles,
// swinging back and forth `twirls` times.
#include "tessera/actions/grid/AmplitudeEffect.h"

namespace tessera {

class Twirl : public AmplitudeEffect<Grid3DAction> {
public:
    Twirl() = default;

    static Twirl* create(float duration, const Size& gridSize, const Point& position, unsigned twirls,
                         float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, const Point& position, unsigned twirls,
                          float amplitude);

    void update(float time) override;
    Twirl* clone() override;

    const Point& getPosition() const { return _position; }
    void setPosition(const Point& position) { _position = position; }

protected:
    Point _position;
};

}  // namespace tessera
