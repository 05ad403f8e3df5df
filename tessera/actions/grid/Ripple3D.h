#pragma once
// Rings of waves spreading from a point: vertices inside the radius rise and fall, less towards the
// edge (by the square of the remaining distance's share of the radius).
#include "tessera/actions/grid/AmplitudeEffect.h"

namespace tessera {

class Ripple3D : public AmplitudeEffect<Grid3DAction> {
public:
    Ripple3D() = default;

    static Ripple3D* create(float duration, const Size& gridSize, const Point& position, float radius,
                            unsigned waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, const Point& position, float radius,
                          unsigned waves, float amplitude);

    void update(float time) override;
    Ripple3D* clone() override;

    const Point& getPosition() const { return _position; }
    void setPosition(const Point& position) { _position = position; }

protected:
    Point _position;
    float _radius = 0.0f;
};

}  // namespace tessera
