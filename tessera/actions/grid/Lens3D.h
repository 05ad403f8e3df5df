#pragma once
// A lens over a circle of the picture: vertices inside the radius bulge towards the viewer (or away
// when concave). Time plays no part: the lens is worked out after creation and again only after
// the position changes.
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

class Lens3D : public Grid3DAction {
public:
    Lens3D() = default;

    // Lens effect 0.7, convex.
    static Lens3D* create(float duration, const Size& gridSize, const Point& position, float radius);
    bool initWithDuration(float duration, const Size& gridSize, const Point& position, float radius);

    void update(float time) override;
    Lens3D* clone() override;

    const Point& getPosition() const { return _position; }
    // A different point makes the next update work the lens out again.
    void setPosition(const Point& position);
    float getLensEffect() const { return _lensEffect; }
    // Shows only once the lens is worked out again.
    void setLensEffect(float lensEffect) { _lensEffect = lensEffect; }
    void setConcave(bool concave) { _concave = concave; }

protected:
    Point _position;
    float _radius = 0.0f;
    float _lensEffect = 0.0f;
    bool _concave = false;
    bool _dirty = false;
};

}  // namespace tessera
