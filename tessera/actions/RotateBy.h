#pragma once
// Turns the target by an angle (degrees) from where it is at start.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class RotateBy : public ActionInterval {
public:
    RotateBy() = default;

    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);

    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateBy* clone() override;
    // The opposite turn.
    RotateBy* reverse() override;

protected:
    float _angleX = 0.0f;
    float _startAngleX = 0.0f;
    float _angleY = 0.0f;
    float _startAngleY = 0.0f;
};

}  // namespace tessera
